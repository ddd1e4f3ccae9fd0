#pragma once
// The base of every display object. Objects are held by std::shared_ptr and made by the static
// create(...) of their class (or makeDisplayObject<T>(...) for classes derived outside this layer);
// a new object lies on the current stage until it is inserted elsewhere.
//
// Coordinates. An object's position (x, y) is the point of its anchor in its parent's coordinates;
// rotation (degrees, clockwise on screen) and scale turn about that point. The box of an object of
// width w and height h spans [-anchorX*w, (1-anchorX)*w] x [-anchorY*h, (1-anchorY)*h] around it,
// so the default anchor (0, 0) places an object by its top-left corner.
// Local coordinates (localToContent, contentToLocal): a group's are those of its children; any other
// object's count from the centre of its box. Content coordinates are those of the stage, which are the
// design area's points.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Geometry.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Transitions.h"

namespace platform {

class DisplayObject;
class Group;
class Display;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// An event delivered to listeners of one display object.
struct DisplayEvent {
    std::string name;   // "touch", "tap", "mouseWheel", "finalize", "sprite"
    std::string phase;  // touch: "began", "moved", "ended", "cancelled"; sprite: "began", "next", "loop", "ended"
    int id = 0;         // touch id
    double x = 0, y = 0;            // content coordinates of the touch
    double xStart = 0, yStart = 0;  // where the touch began
    double time = 0;                // runtime milliseconds
    int numTaps = 0;                // "tap"
    double scrollX = 0, scrollY = 0;  // "mouseWheel": positive scrollY is the wheel turned towards the user
    DisplayObjectPtr target;        // the object whose listeners are called
};
// A listener's true result marks the event handled: later listeners and objects below do not get it.
using DisplayListener = std::function<bool(const DisplayEvent&)>;

// Offsets in points of the four corners of a quad: 1 top-left, 2 bottom-left, 3 bottom-right,
// 4 top-right. All zero draws the quad undistorted.
struct QuadPath {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    bool isZero() const { return x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0 && x3 == 0 && y3 == 0 && x4 == 0 && y4 == 0; }
    bool operator==(const QuadPath&) const = default;
};

// What a render walk carries down the tree.
struct RenderContext {
    Renderer& renderer;
    const Display* display = nullptr;  // path resolution and content scale; may be null
    const Mask* mask = nullptr;        // the innermost mask in force
};

// Blend mode by its name: "normal", "add", "multiply", "screen". nullopt for any other name.
std::optional<BlendMode> blendModeFromName(std::string_view name);

class DisplayObject : public Tweenable, public std::enable_shared_from_this<DisplayObject> {
public:
    using ListenerId = std::uint64_t;

    DisplayObject();
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x = 0, y = 0;
    double xScale = 1, yScale = 1;
    double rotation = 0;   // degrees
    double alpha = 1;      // multiplied down the tree
    bool isVisible = true;
    // Invisible and fully transparent objects (and what they hold) get no hits unless this is set.
    bool isHitTestable = false;
    double anchorX = 0, anchorY = 0;
    std::string name;
    std::string tag;
    BlendMode blendMode = BlendMode::Normal;
    Color fill;       // fill colour of shapes, tint of images and texts; its alpha multiplies too
    QuadPath path;    // corner distortion of images and snapshots
    // Bitmap mask placement, in local coordinates: the mask's centre lies at the object's centre
    // (a group's origin) moved by (maskX, maskY), scaled and rotated about itself.
    double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1, maskRotation = 0;

    virtual double width() const { return 0; }
    virtual double height() const { return 0; }
    virtual void setWidth(double) {}
    virtual void setHeight(double) {}
    void setSize(double w, double h) { setWidth(w); setHeight(h); }

    void setFillColor(float r, float g, float b, float a = 1) {
        fill = {r, g, b, a};
        invalidateContent();
    }

    // Tells the snapshots that draw this object (all of them, inner to outer) to draw again. The
    // display classes call it when their drawing changes: setters, tree changes, frame changes and
    // every property a transition sets. Plain field writes (x = ..., alpha = ...) are not seen;
    // who writes them on an object inside a snapshot calls this (or the snapshot's invalidate()).
    void invalidateContent();

    // A mask from an image file (loaded at draw time, the "@2x" choice applying) or from a texture;
    // the mask's size in points is its picture's size in pixels over the picture's scale (2 for an
    // "@2x" file, 1 for a texture). Objects inside the masked one are masked with it (an inner
    // mask takes the place of an outer one; a snapshot's content is not masked from outside).
    void setMask(const std::string& path);
    void setMask(TexturePtr texture);
    void clearMask();
    bool hasMask() const { return mask_.has_value(); }

    // A shader filter on the object's own drawing; its parameters are tweenable as
    // "fill.effect.<param>".
    void setFilter(Filter filter) {
        filter_ = std::move(filter);
        invalidateContent();
    }
    void clearFilter() {
        filter_.reset();
        invalidateContent();
    }
    const std::optional<Filter>& filter() const { return filter_; }

    // The group holding this object, null for none (and for the stage).
    std::shared_ptr<Group> parent() const;
    void toFront();
    void toBack();

    // Marks the object removed, detaches it from its parent, removes its children (their "finalize"
    // listeners run before its own), ends its transitions silently (neither onComplete nor
    // onCancel), runs its "finalize" listeners and drops all its listeners. Repeated calls do nothing.
    void removeSelf();
    bool isRemoved() const { return removed_; }
    bool isValid() const { return !removed_; }

    // Box in stage coordinates (axis-aligned around the transformed object; for a group, around
    // what it holds; an empty group gives the point of its origin).
    Bounds contentBounds() const;
    double contentWidth() const { return contentBounds().width(); }
    double contentHeight() const { return contentBounds().height(); }
    Point localToContent(double lx, double ly) const;
    Point contentToLocal(double cx, double cy) const;

    // The object's own frame (origin at its position point, rotated and scaled) in its parent's
    // coordinates, and in stage coordinates.
    Matrix nodeMatrix() const {
        if (rotation == 0) return {xScale, 0, 0, yScale, x, y};  // most objects: no trigonometry per frame
        return rotatedMatrix();
    }
    Matrix worldMatrix() const;
    // Local coordinates (see above) relative to the object's own frame.
    virtual Matrix localOffset() const;
    // The extent of the object in its own frame.
    virtual Bounds boundsInNode() const;
    // boundsInNode() transformed into the parent's coordinates (axis-aligned).
    Bounds boundsInParent() const;

    ListenerId addEventListener(const std::string& eventName, DisplayListener fn);
    bool removeEventListener(ListenerId id);
    void removeEventListeners(const std::string& eventName);
    bool hasEventListener(const std::string& eventName) const;
    // Calls this object's listeners of e.name in the order they were added (inside the runtime's
    // guard when there is a runtime), with e.target set to this object. Stops at the first true result
    // except for "finalize", which reaches every listener. Returns whether any returned true.
    bool dispatchEvent(DisplayEvent e);

    bool tweenGet(std::string_view property, double& out) const override;
    bool tweenSet(std::string_view property, double value) override;  // and invalidateContent()
    bool tweenAlive() const override { return !removed_; }

    virtual bool isGroup() const { return false; }
    virtual const char* typeName() const { return "DisplayObject"; }
    std::uint64_t serial() const { return serial_; }

    // Every display object not yet destroyed, in order of creation (removed ones included; test
    // isRemoved()). For leak detection.
    static std::vector<DisplayObjectPtr> liveObjects();
    static std::size_t liveCount();
    // Called with the serial of each object as it is made and as it is destroyed, for leak
    // detection (its kind is not known yet at the first call, nor any more at the second). Empty
    // functions switch them off.
    using LifeHook = std::function<void(std::uint64_t serial)>;
    static void setLifeHooks(LifeHook made, LifeHook destroyed);

    // Drawing: parentFrame maps the parent's coordinates to the current target's points.
    virtual void render(RenderContext& ctx, const Matrix& parentFrame, double parentAlpha);
    // Before a frame draws anything: makes the textures that drawing would make (pictures, texts)
    // of what render would reach, so that their atlas parts are written before any page is drawn
    // from. Errors are left for drawing to report.
    virtual void prepare(RenderContext& ctx);
    // Reports the exception being handled (call only from a catch block) as an unhandled error
    // raised while drawing this object; only the first one is reported.
    void reportDrawError();
    // Collects the objects under the point (stage coordinates), topmost first, a group after what it
    // holds. Returns whether anything was hit.
    virtual bool hitTest(const Point& p, const Matrix& parentFrame, std::vector<DisplayObjectPtr>& hits);
    // Whether the object takes part in hit testing at all (visible, or marked hit-testable).
    bool hitTestable() const { return isHitTestable || (isVisible && alpha > 0); }

    // Drawing helpers of the display classes.
    // The box of a sized object in its own frame.
    Bounds sizedBox(double w, double h) const;
    // A quad of the box with the corner offsets of `path`, in target points. A distorted box is
    // the projective image of the undistorted one: positions and texture coordinates (with their
    // q) follow that mapping, so the texture does not kink along the diagonal.
    // `part` selects a sub-rectangle of the box in fractions (s0, t0, s1, t1), `uv` its texture
    // coordinates (u0, v0, u1, v1).
    std::array<Vertex, 4> boxQuad(const Matrix& world, double w, double h, const Color& color,
                                  const std::array<float, 4>& uv = {0, 0, 1, 1},
                                  const std::array<double, 4>& part = {0, 0, 1, 1}) const;
    // The box (or its `part`) drawn with `tex` in the object's blend mode, filter and the mask of `ctx`.
    void drawBox(RenderContext& ctx, const TexturePtr& tex, const Matrix& world, double w, double h, const Color& color,
                 const std::array<float, 4>& uv = {0, 0, 1, 1}, const std::array<double, 4>& part = {0, 0, 1, 1}) const;
    Color drawColor(double alpha) const {
        return {fill.r, fill.g, fill.b, static_cast<float>((alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha)) * fill.a)};
    }
    static Affine affineOf(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
    const Filter* drawFilter() const { return filter_ ? &*filter_ : nullptr; }

protected:
    // Sets a field of the object's drawing and tells the snapshots (setters of sizes use it).
    void setDrawn(double& field, double value) {
        field = value;
        invalidateContent();
    }
    // Draws the object's own content; `world` is its own frame in target points.
    virtual void drawSelf(RenderContext&, const Matrix& world, double alpha) { (void)world; (void)alpha; }
    // Makes the textures of the object's own content (see prepare).
    virtual void prepareSelf(RenderContext&) {}
    // Releases what the object holds; runs in removeSelf() before the "finalize" listeners.
    virtual void onRemove() {}
    // The frame of whatever holds this object (parent group or owning snapshot) in stage coordinates.
    Matrix parentWorld() const;
    // The mask in force for the object drawn with `world`; false when it has none (or it is missing).
    bool computeMask(RenderContext& ctx, const Matrix& world, Mask& out);
    // Adds the object's extent in stage coordinates, its parent's frame being parentFrame.
    virtual void addContentBounds(const Matrix& parentFrame, Bounds& out) const;

private:
    Matrix rotatedMatrix() const;
    friend class Group;
    friend class Snapshot;
    bool setTweened(std::string_view property, double value);
    struct MaskSource {
        std::string path;
        TexturePtr texture;
        Renderer* loadedBy = nullptr;
        double pixelsPerPoint = 1;
    };
    struct Listener {
        ListenerId id;
        std::string name;
        DisplayListener fn;
        bool removed = false;
    };

    Group* parent_ = nullptr;
    std::size_t slot_ = 0;            // where the parent keeps it
    DisplayObject* owner_ = nullptr;  // the snapshot whose content group this is
    bool removed_ = false;
    bool drawErrorReported_ = false;
    std::optional<MaskSource> mask_;
    std::optional<Filter> filter_;
    std::vector<Listener> listeners_;
    ListenerId nextListenerId_ = 1;
    int dispatchDepth_ = 0;
    std::uint64_t serial_;
};

// Makes a display object with std::make_shared and puts it on the current stage (when there is a
// display). Classes derived from the display classes build their instances with it.
void placeOnStage(const DisplayObjectPtr& object);
template <class T, class... Args>
std::shared_ptr<T> makeDisplayObject(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    placeOnStage(object);
    return object;
}

}  // namespace platform
