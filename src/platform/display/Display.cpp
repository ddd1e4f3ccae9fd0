/*
 * Keeps the list of living displays, whose last entry is the current one, and maps between window
 * pixels and the design area. The constructor takes the screen size from the renderer if there is
 * one, else from the options, and fixes the design area from it. Drawing first prepares the whole
 * stage, then renders it with an identity frame and full alpha.
 */
#include "platform/display/Display.h"
#include "platform/runtime/TracedError.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {
std::vector<Display*>& displays() {
    static std::vector<Display*> all;
    return all;
}
}  // namespace

int designWidthFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1024;
    const long long longSide = std::max(screenWidth, screenHeight), shortSide = std::min(screenWidth, screenHeight);
    // Integer division rounds down: 1920 x 1080 gives 768 * 1920 / 1080 = 1365. The long long
    // operands keep the product from overflowing int.
    return static_cast<int>(DESIGN_HEIGHT * longSide / shortSide);
}

double pictureScaleOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    const auto dot = file.find_last_of('.');
    // A dot before the last slash belongs to a directory, so the name then has no extension and is
    // tested up to its end.
    const std::size_t end = (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? file.size() : dot;
    return end >= 3 && file.compare(end - 3, 3, "@2x") == 0 ? 2 : 1;
}

Display::Display(DisplayOptions options)
    : renderer_(options.renderer), baseDirectory_(std::move(options.baseDirectory)), input_(*this) {
    screenWidth_ = renderer_ ? renderer_->windowWidth() : options.screenWidth;
    screenHeight_ = renderer_ ? renderer_->windowHeight() : options.screenHeight;
    contentWidth_ = designWidthFor(screenWidth_, screenHeight_);
    contentHeight_ = DESIGN_HEIGHT;
    if (renderer_) renderer_->setDesignSize(static_cast<float>(contentWidth_), static_cast<float>(contentHeight_));
    stage_ = std::make_shared<Group>();
    stage_->name = "stage";
    displays().push_back(this);
}

Display::~Display() {
    auto& all = displays();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The display has left the list by now, so "finalize" listeners run from here find another
    // display as current, or none.
    stage_->removeSelf();
}

Display& Display::current() {
    if (displays().empty()) throw LogicError("no display");
    return *displays().back();
}

bool Display::exists() { return !displays().empty(); }

double Display::contentScale() const {
    if (renderer_) return renderer_->contentScale();
    if (screenWidth_ <= 0 || screenHeight_ <= 0) return 1;
    return std::min(screenWidth_ / contentWidth_, screenHeight_ / contentHeight_);
}

Point Display::windowToContent(double px, double py) const {
    const int ww = windowWidth(), wh = windowHeight();
    const double s = contentScale();
    if (ww <= 0 || wh <= 0 || s <= 0) return {px, py};
    // The unused window space is split evenly on both sides. A 768 x 1024 window at scale 0.75
    // shows 1024 x 768 points as 768 x 576 pixels, so oy is 224 and pixel (0, 224) is design point
    // (0, 0).
    const double ox = (ww - contentWidth_ * s) / 2, oy = (wh - contentHeight_ * s) / 2;
    return {(px - ox) / s, (py - oy) / s};
}

std::string Display::resolveImagePath(const std::string& path) const {
    std::string full = path;
    if (!baseDirectory_.empty() && !path.empty() && path.front() != '/') full = baseDirectory_ + "/" + path;
    if (contentScale() < 2) return full;
    const auto slash = full.find_last_of('/');
    const auto dot = full.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return full;
    std::string hi = full.substr(0, dot) + "@2x" + full.substr(dot);
    std::error_code ec;
    // With the error code a failed lookup does not throw; it counts as a missing file and the
    // plain name is used.
    return std::filesystem::exists(hi, ec) ? hi : full;
}

void Display::draw(Renderer& renderer) const {
    RenderContext ctx{renderer, this, nullptr};
    stage_->prepare(ctx);
    stage_->render(ctx, Matrix{}, 1);
}

void Display::renderFrame(const Color& clear) {
    if (!renderer_) return;
    renderer_->beginFrame(clear);
    draw(*renderer_);
    renderer_->endFrame();
}

}  // namespace platform
