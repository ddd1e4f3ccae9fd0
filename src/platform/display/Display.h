#pragma once
// The display context: the stage group, the design area, the renderer (null in logic tests) and
// input. One instance is current at a time, like the runtime.
//
// Design area: 768 points high and floor(768 * long side / short side) points wide, so portrait
// screens get the landscape area of their long side; an unknown size gives 1024 x 768. The window
// shows it letterboxed.
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/Group.h"
#include "platform/display/Input.h"

namespace platform {

inline constexpr int DESIGN_HEIGHT = 768;
int designWidthFor(int screenWidth, int screenHeight);
// Picture pixels per point of an image file: 2 for "name@2x.ext", else 1.
double pictureScaleOf(const std::string& file);

struct DisplayOptions {
    Renderer* renderer = nullptr;  // not owned; null: no drawing
    // The screen's size in pixels when there is no renderer (the renderer's window size otherwise);
    // 0 x 0 is unknown.
    int screenWidth = 0, screenHeight = 0;
    // Relative image paths count from here (empty: as given).
    std::string baseDirectory{};
};

class Display {
public:
    explicit Display(DisplayOptions options = {});
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The display most recently made and not yet destroyed. Throws std::logic_error if none.
    static Display& current();
    static bool exists();

    const std::shared_ptr<Group>& stage() const { return stage_; }
    double contentWidth() const { return contentWidth_; }
    double contentHeight() const { return contentHeight_; }
    Renderer* renderer() const { return renderer_; }
    // The window (screen) size in pixels; 0 when unknown.
    int windowWidth() const { return renderer_ ? renderer_->windowWidth() : screenWidth_; }
    int windowHeight() const { return renderer_ ? renderer_->windowHeight() : screenHeight_; }
    Input& input() { return input_; }

    // Window pixels per design point (1 without a renderer).
    double contentScale() const;
    // Window pixel -> design point through the letterbox.
    Point windowToContent(double px, double py) const;

    // The full path of an image: the base directory applied, and "name@2x.ext" instead of
    // "name.ext" when the content scale is at least 2 and that file exists.
    std::string resolveImagePath(const std::string& path) const;

    // Draws the stage into the renderer's current target, without beginning or ending a frame.
    void draw(Renderer& renderer) const;
    // One whole frame: begin, draw the stage, end. Does nothing without a renderer.
    void renderFrame(const Color& clear = {0, 0, 0, 1});

private:
    Renderer* renderer_;
    std::string baseDirectory_;
    double contentWidth_ = 1024, contentHeight_ = DESIGN_HEIGHT;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::shared_ptr<Group> stage_;
    Input input_;
    Display* previous_ = nullptr;
};

}  // namespace platform
