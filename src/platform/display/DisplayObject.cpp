/*
 * Implements what display objects share: registration while alive, masks, removal, geometry,
 * listeners, tweened properties, drawing and hit tests. Drawing and hit tests pass a parent frame
 * down the tree and multiply it by each object's node matrix, while worldMatrix() climbs the
 * parents to build the same kind of frame from below. Changes travel upwards through
 * invalidateContent(), which marks the enclosing snapshots for redrawing. Removal is final:
 * removeSelf() sets a flag that listener registration and transitions check. Listeners may change
 * the listener list while an event is being delivered, so entries are then only marked and are
 * erased when the outermost dispatch ends.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "platform/display/BoxDraw.h"
#include "platform/display/Display.h"
#include "platform/display/Group.h"
#include "platform/display/Snapshot.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace {

// Raw pointers that own nothing: the constructor adds an entry and the destructor erases it.
// Serials only grow, so walking the map gives creation order.
std::map<std::uint64_t, DisplayObject*>& registry() {
    static std::map<std::uint64_t, DisplayObject*> live;
    return live;
}
std::uint64_t nextSerial = 1;
DisplayObject::LifeHook madeHook, destroyedHook;

constexpr std::string_view EFFECT_PREFIX = "fill.effect.";

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// The match is exact and case-sensitive: "add" is found, "Add" gives nullopt.
std::optional<BlendMode> blendModeFromName(std::string_view name) {
    if (name == "normal") return BlendMode::Normal;
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    if (name == "dstOut") return BlendMode::DstOut;
    return std::nullopt;
}

DisplayObject::DisplayObject() : serial_(nextSerial++) {
    registry().emplace(serial_, this);
    if (madeHook) madeHook(serial_);
}

DisplayObject::~DisplayObject() {
    registry().erase(serial_);
    if (destroyedHook) destroyedHook(serial_);
}

void DisplayObject::setLifeHooks(LifeHook made, LifeHook destroyed) {
    madeHook = std::move(made);
    destroyedHook = std::move(destroyed);
}

std::vector<DisplayObjectPtr> DisplayObject::liveObjects() {
    std::vector<DisplayObjectPtr> out;
    out.reserve(registry().size());
    // An object without a shared owner, such as one still in its constructor, cannot be locked and
    // is skipped, so the result may be shorter than liveCount().
    for (const auto& [serial, object] : registry())
        if (auto p = object->weak_from_this().lock()) out.push_back(std::move(p));
    return out;
}

std::size_t DisplayObject::liveCount() { return registry().size(); }

void placeOnStage(const DisplayObjectPtr& object) {
    // An object that already has a parent stays where it is; without a display the object simply
    // remains parentless.
    if (object && Display::exists() && !object->parent()) Display::current().stage()->insert(object);
}

// ---- masks and filters ----

void DisplayObject::setMask(const std::string& path) {
    // The null loadedBy makes the next computeMask() load the file, since only there is a renderer
    // at hand.
    mask_ = MaskSource{path, nullptr, nullptr};
    invalidateContent();
}

void DisplayObject::setMask(TexturePtr texture) {
    if (!texture) mask_.reset();
    else mask_ = MaskSource{{}, std::move(texture), nullptr};
    invalidateContent();
}

void DisplayObject::clearMask() {
    mask_.reset();
    invalidateContent();
}

void DisplayObject::invalidateContent() {
    // Climbs the parents until it meets an object owned by a snapshot, marks that snapshot and
    // goes on from it, so nested snapshots are marked from inner to outer. The walk ends at an
    // object with neither parent nor owner.
    for (DisplayObject* o = this; o;) {
        if (o->owner_) {
            auto* snapshot = static_cast<Snapshot*>(o->owner_);
            if (snapshot->canvas_.get() == o) return;  // the canvas draws on invalidateCanvas() alone
            snapshot->dirty_ = true;
            o = snapshot;  // and the snapshots around it
        } else {
            o = o->parent_;
        }
    }
}

void DisplayObject::reportDrawError() {
    if (drawErrorReported_) return;
    // Set before reporting, so an object that fails in every frame is reported once.
    drawErrorReported_ = true;
    const std::string where = std::string("drawing ") + typeName() + (name.empty() ? "" : " \"" + name + "\"");
    if (Runtime::exists()) {
        Runtime::current().reportCurrentException(where.c_str());
        return;
    }
    try {
        // Rethrows the exception being handled to learn its type; with none being handled this
        // would end the program.
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unhandled error in %s: %s\n", where.c_str(), e.what());
    } catch (...) {
        std::fprintf(stderr, "unhandled error in %s\n", where.c_str());
    }
}

bool DisplayObject::computeMask(RenderContext& ctx, const Matrix& world, Mask& out) {
    MaskSource& m = *mask_;
    if (!m.path.empty() && m.loadedBy != &ctx.renderer) {
        // Noted before the load, so a file that fails to load is not tried again at each draw.
        // Another renderer triggers a new load, as textures belong to the renderer that made them.
        m.loadedBy = &ctx.renderer;
        const std::string file = ctx.display ? ctx.display->resolveImagePath(m.path) : m.path;
        m.texture = ctx.renderer.loadTexture(file, TextureUse::Mask);
        m.pixelsPerPoint = pictureScaleOf(file);
    }
    if (!m.texture || m.texture->width() <= 0 || m.texture->height() <= 0) return false;
    const double mw = m.texture->width() / m.pixelsPerPoint, mh = m.texture->height() / m.pixelsPerPoint;
    // Read from right to left: the unit square grows to the mask's size, is centred on the origin,
    // scaled, rotated, moved by (maskX, maskY) and taken to target points. A 200 x 100 pixel "@2x"
    // picture is 100 x 50 points, so texture point (0.5, 0.5) becomes (50, 25), then (0, 0), and
    // lands on (maskX, maskY).
    const Matrix maskToTarget = world * localOffset() * Matrix::translate(maskX, maskY) * Matrix::rotate(maskRotation) *
                                Matrix::scale(maskScaleX, maskScaleY) * Matrix::translate(-mw / 2, -mh / 2) *
                                Matrix::scale(mw, mh);
    if (!maskToTarget.invertible()) return false;
    // Drawing needs the opposite direction, from a target point to the mask's texture coordinates;
    // a mask scaled to zero has no such inverse and was turned away above.
    const Matrix inv = maskToTarget.inverse();
    out.texture = m.texture;
    out.toMaskUv = {float(inv.a), float(inv.c), float(inv.tx), float(inv.b), float(inv.d), float(inv.ty)};
    return true;
}

// ---- tree ----

std::shared_ptr<Group> DisplayObject::parent() const {
    if (!parent_) return nullptr;
    return std::static_pointer_cast<Group>(parent_->weak_from_this().lock());
}

void DisplayObject::toFront() {
    if (parent_) parent_->moveToFront(this);
}

void DisplayObject::toBack() {
    if (parent_) parent_->moveToBack(this);
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    // Set first, so a removeSelf() call from onRemove() or a "finalize" listener returns at once.
    removed_ = true;
    const auto keep = weak_from_this().lock();  // the parent may hold the last reference
    if (parent_) parent_->detach(this);
    onRemove();
    // Removal ends the object's transitions silently (see platform/runtime/Transitions.h).
    if (Runtime::exists()) Runtime::current().transitions().dropTarget(this);
    DisplayEvent e;
    e.name = "finalize";
    e.time = Runtime::exists() ? Runtime::current().nowMs() : 0;
    dispatchEvent(std::move(e));
    // When a listener of this object called removeSelf(), an outer dispatchEvent() is still
    // walking the vector. Entries are then only marked, and that dispatch erases them when it
    // ends.
    if (dispatchDepth_ == 0) {
        listeners_.clear();
    } else {
        for (auto& l : listeners_) l.removed = true;
    }
    mask_.reset();
}

// ---- geometry ----

Matrix DisplayObject::rotatedMatrix() const {
    // Scale acts first, then rotation, then the move, so both turn about the anchor point and (x,
    // y) is not scaled.
    return Matrix::translate(x, y) * Matrix::rotate(rotation) * Matrix::scale(xScale, yScale);
}

// A parent's children live in its local coordinates, hence its localOffset() as well. The root of
// a snapshot's content has an owner instead of a parent, and an object with neither gets the
// identity.
Matrix DisplayObject::parentWorld() const {
    if (parent_) return parent_->worldMatrix() * parent_->localOffset();
    if (owner_) return static_cast<const Snapshot*>(owner_)->contentFrame();
    return {};
}

Matrix DisplayObject::worldMatrix() const { return parentWorld() * nodeMatrix(); }

Matrix DisplayObject::localOffset() const {
    // Moves the origin from the anchor to the box's centre: a width of 100 gives +50 for anchorX
    // 0, 0 for 0.5 and -50 for 1.
    return Matrix::translate((0.5 - anchorX) * width(), (0.5 - anchorY) * height());
}

Bounds DisplayObject::sizedBox(double w, double h) const {
    Bounds b;
    // With anchorX 0.25 and w 100 the box runs from -25 to 75.
    b.xMin = -anchorX * w;
    b.yMin = -anchorY * h;
    b.xMax = b.xMin + w;
    b.yMax = b.yMin + h;
    b.empty = false;
    return b;
}

Bounds DisplayObject::boundsInNode() const { return sizedBox(width(), height()); }

namespace {
void addCorners(const Matrix& m, const Bounds& b, Bounds& out) {
    // An empty box has no corners to add. Otherwise all four are needed, because under rotation
    // any of them can become an extreme.
    if (b.empty) return;
    out.add(m.apply(b.xMin, b.yMin));
    out.add(m.apply(b.xMax, b.yMin));
    out.add(m.apply(b.xMax, b.yMax));
    out.add(m.apply(b.xMin, b.yMax));
}
}  // namespace

Bounds DisplayObject::boundsInParent() const {
    Bounds out;
    addCorners(nodeMatrix(), boundsInNode(), out);
    return out;
}

void DisplayObject::addContentBounds(const Matrix& parentFrame, Bounds& out) const {
    addCorners(parentFrame * nodeMatrix(), boundsInNode(), out);
}

Bounds DisplayObject::contentBounds() const {
    Bounds out;
    const Matrix pw = parentWorld();
    addContentBounds(pw, out);
    // Nothing had an extent, so the box shrinks to the object's origin, giving callers a position
    // with zero size.
    if (out.empty) {
        const Point p = (pw * nodeMatrix()).apply(0, 0);
        out.xMin = out.xMax = p.x;
        out.yMin = out.yMax = p.y;
    }
    return out;
}

Point DisplayObject::localToContent(double lx, double ly) const { return (worldMatrix() * localOffset()).apply(lx, ly); }

Point DisplayObject::contentToLocal(double cx, double cy) const {
    return (worldMatrix() * localOffset()).inverse().apply(cx, cy);
}

// ---- events ----

DisplayObject::ListenerId DisplayObject::addEventListener(const std::string& eventName, DisplayListener fn) {
    if (!fn) throw std::invalid_argument("addEventListener: empty listener for \"" + eventName + "\"");
    // Ids start at 1, so 0 can be passed to removeEventListener() and matches nothing.
    if (removed_) return 0;
    const ListenerId id = nextListenerId_++;
    listeners_.push_back({id, eventName, std::move(fn)});
    return id;
}

bool DisplayObject::removeEventListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->id != id || it->removed) continue;
        // Erasing during a dispatch would shift later entries under the running loop and skip one,
        // so the entry is only marked.
        if (dispatchDepth_ > 0) it->removed = true;
        else listeners_.erase(it);
        return true;
    }
    return false;
}

void DisplayObject::removeEventListeners(const std::string& eventName) {
    for (auto& l : listeners_)
        if (l.name == eventName) l.removed = true;
    if (dispatchDepth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

bool DisplayObject::hasEventListener(const std::string& eventName) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Listener& l) { return !l.removed && l.name == eventName; });
}

bool DisplayObject::dispatchEvent(DisplayEvent e) {
    // A listener may drop the last outside reference to this object; this one keeps it alive until
    // the loop is done.
    const auto keep = weak_from_this().lock();
    e.target = keep;
    const bool toAll = e.name == "finalize";
    bool handled = false;
    ++dispatchDepth_;
    const std::size_t n = listeners_.size();  // listeners added meanwhile wait for the next event
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
        if (listeners_[i].removed || listeners_[i].name != e.name) continue;
        // Copied, because a listener that adds another can make the vector reallocate and move the
        // function while it runs.
        const DisplayListener fn = listeners_[i].fn;
        bool result = false;
        if (Runtime::exists()) Runtime::current().guard([&] { result = fn(e); }, "display listener");
        else result = fn(e);
        if (result) {
            handled = true;
            if (!toAll) break;
        }
    }
    // Only the outermost dispatch erases marked entries; a nested one leaves them, as the loops
    // around it still use their indexes.
    if (--dispatchDepth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    return handled;
}

// ---- tweening ----

namespace {
double* pathField(QuadPath& p, std::string_view name) {
    if (name == "path.x1") return &p.x1;
    if (name == "path.y1") return &p.y1;
    if (name == "path.x2") return &p.x2;
    if (name == "path.y2") return &p.y2;
    if (name == "path.x3") return &p.x3;
    if (name == "path.y3") return &p.y3;
    if (name == "path.x4") return &p.x4;
    if (name == "path.y4") return &p.y4;
    return nullptr;
}
}  // namespace

bool DisplayObject::tweenGet(std::string_view property, double& out) const {
    // pathField() returns a writable pointer for both getter and setter; here it is only read
    // through.
    auto& self = const_cast<DisplayObject&>(*this);
    if (property == "x") out = x;
    else if (property == "y") out = y;
    else if (property == "xScale") out = xScale;
    else if (property == "yScale") out = yScale;
    else if (property == "alpha") out = alpha;
    else if (property == "rotation") out = rotation;
    else if (property == "width") out = width();
    else if (property == "height") out = height();
    else if (property == "maskX") out = maskX;
    else if (property == "maskY") out = maskY;
    else if (property == "maskScaleX") out = maskScaleX;
    else if (property == "maskScaleY") out = maskScaleY;
    else if (double* f = pathField(self.path, property)) out = *f;
    else if (property.starts_with(EFFECT_PREFIX)) {
        if (!filter_) return false;
        auto it = filter_->params.find(std::string(property.substr(EFFECT_PREFIX.size())));
        // Reading a parameter the filter does not hold fails, whereas setTweened() would create
        // it.
        if (it == filter_->params.end()) return false;
        out = it->second;
    } else {
        return false;
    }
    return true;
}

bool DisplayObject::tweenSet(std::string_view property, double value) {
    // An unknown property, or an effect parameter without a filter, changes nothing and so causes
    // no redraw.
    if (!setTweened(property, value)) return false;
    invalidateContent();
    return true;
}

// Alpha is clamped, so an easing that overshoots to 1.1 stores 1. Sizes go through the virtual
// setters, which do nothing in classes that do not override them.
bool DisplayObject::setTweened(std::string_view property, double value) {
    if (property == "x") x = value;
    else if (property == "y") y = value;
    else if (property == "xScale") xScale = value;
    else if (property == "yScale") yScale = value;
    else if (property == "alpha") alpha = clamp01(value);
    else if (property == "rotation") rotation = value;
    else if (property == "width") setWidth(value);
    else if (property == "height") setHeight(value);
    else if (property == "maskX") maskX = value;
    else if (property == "maskY") maskY = value;
    else if (property == "maskScaleX") maskScaleX = value;
    else if (property == "maskScaleY") maskScaleY = value;
    else if (double* f = pathField(path, property)) *f = value;
    else if (property.starts_with(EFFECT_PREFIX)) {
        if (!filter_) return false;
        filter_->params[std::string(property.substr(EFFECT_PREFIX.size()))] = static_cast<float>(value);
    } else {
        return false;
    }
    return true;
}

// ---- drawing and hits ----

std::array<Vertex, 4> DisplayObject::boxQuad(const Matrix& world, double w, double h, const Color& color,
                                             const std::array<float, 4>& uv, const std::array<double, 4>& part) const {
    const Bounds b = sizedBox(w, h);
    const auto [s0, t0, s1, t1] = part;
    // Without distortion the affine frame alone places the corners, and no projective map is
    // needed.
    if (path.isZero())
        return rectQuad(affineOf(world), b.xMin + s0 * w, b.yMin + t0 * h, b.xMin + s1 * w, b.yMin + t1 * h, uv, color);
    // Corners in the object's frame: top-left, top-right, bottom-right, bottom-left, distorted.
    const double x0 = b.xMin + path.x1, y0 = b.yMin + path.y1;
    const double x1 = b.xMax + path.x4, y1 = b.yMin + path.y4;
    const double x2 = b.xMax + path.x3, y2 = b.yMax + path.y3;
    const double x3 = b.xMin + path.x2, y3 = b.yMax + path.y2;
    // The projective map of the unit square onto them: (s, t) -> (A s + B t + C, D s + E t + F) / (G s + H t + 1).
    double A, B, C = x0, D, E, F = y0, G = 0, H = 0;
    // Solves the map from its four corner conditions. For a 100 x 100 box with anchor 0 and
    // path.x4 = -50 the corners are (0, 0), (50, 0), (100, 100), (0, 100). Then det is -10000, G =
    // 0, H = -0.5, A = 50, B = 0, D = 0 and E = 50. At (s, t) = (1, 1) the weight is 0.5 and the
    // point (50 / 0.5, 50 / 0.5) = (100, 100), as wanted.
    const double dx1 = x1 - x2, dx2 = x3 - x2, dx3 = x0 - x1 + x2 - x3;
    const double dy1 = y1 - y2, dy2 = y3 - y2, dy3 = y0 - y1 + y2 - y3;
    const double det = dx1 * dy2 - dx2 * dy1;
    // dx3 and dy3 are both zero when opposite sides are equal and parallel, for instance when all
    // four corners move alike. The other two tests keep the divisions below from a zero or
    // non-finite determinant.
    if ((dx3 == 0 && dy3 == 0) || det == 0 || !std::isfinite(det)) {
        A = x1 - x0, B = x3 - x0, D = y1 - y0, E = y3 - y0;  // a parallelogram (or degenerate): affine
    } else {
        G = (dx3 * dy2 - dx2 * dy3) / det;
        H = (dx1 * dy3 - dx3 * dy1) / det;
        A = x1 - x0 + G * x1, B = x3 - x0 + H * x3, D = y1 - y0 + G * y1, E = y3 - y0 + H * y3;
    }
    auto corner = [&](double s, double t, float u, float v) {
        double wgt = G * s + H * t + 1;
        // Written as a negated comparison so that NaN is caught too; the floor keeps the divisions
        // finite and q positive.
        if (!(wgt > 1e-6)) wgt = 1e-6;  // a corner pulled through the opposite side
        const Point p = world.apply((A * s + B * t + C) / wgt, (D * s + E * t + F) / wgt);
        Vertex out{float(p.x), float(p.y), u, v, color};
        // The q of a vertex is the inverse of its weight: the example's bottom corners, with
        // weight 0.5, get 2.
        out.q = static_cast<float>(1 / wgt);
        return out;
    };
    return {corner(s0, t0, uv[0], uv[1]), corner(s1, t0, uv[2], uv[1]), corner(s1, t1, uv[2], uv[3]),
            corner(s0, t1, uv[0], uv[3])};
}

void DisplayObject::drawBox(RenderContext& ctx, const TexturePtr& tex, const Matrix& world, double w, double h,
                            const Color& color, const std::array<float, 4>& uv, const std::array<double, 4>& part) const {
    drawBoxOf(*this, ctx, tex, world, w, h, color, uv, part);
}

void DisplayObject::render(RenderContext& ctx, const Matrix& parentFrame, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    const double a = parentAlpha * std::min(alpha, 1.0);  // alpha > 0 here
    const Matrix world = parentFrame * nodeMatrix();
    if (!mask_) {
        drawSelf(ctx, world, a);
        return;
    }
    const Mask* outer = ctx.mask;
    Mask own;
    // When the object's mask cannot be used, the outer mask stays in force.
    if (computeMask(ctx, world, own)) ctx.mask = &own;
    drawSelf(ctx, world, a);
    // Siblings drawn later share this context, and `own` ends with this call, so the outer mask
    // must be put back.
    ctx.mask = outer;
}

void DisplayObject::prepare(RenderContext& ctx) {
    // The same test as in render(), so nothing is made for objects that will not be drawn.
    if (!isVisible || alpha <= 0) return;
    try {
        prepareSelf(ctx);
    } catch (...) {
    }
    // A snapshot draws its groups into its texture while the frame draws: what they show is made
    // now as well (a snapshot redraws only when changed, but preparing costs nothing once made).
    if (auto* snapshot = dynamic_cast<Snapshot*>(this)) {
        snapshot->group()->prepare(ctx);
        snapshot->canvas()->prepare(ctx);
    }
}

bool DisplayObject::hitTest(const Point& p, const Matrix& parentFrame, std::vector<DisplayObjectPtr>& hits) {
    if (!hitTestable()) return false;
    const Matrix world = parentFrame * nodeMatrix();
    if (!world.invertible()) return false;
    // The point is taken into the object's own frame, where the box is upright, so a rotated
    // object is hit only inside its real outline and not in the corners of its contentBounds(). An
    // object scaled to zero has no inverse and is never hit.
    const Point l = world.inverse().apply(p);
    if (!boundsInNode().contains(l.x, l.y)) return false;
    if (auto self = weak_from_this().lock()) hits.push_back(std::move(self));
    return true;
}

}  // namespace platform
