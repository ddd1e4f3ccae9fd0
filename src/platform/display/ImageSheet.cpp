/*
 * Describes the frames of one picture and turns their rectangles into texture coordinates. The
 * options come from the caller or from JSON and stay as they are after construction. The first
 * request for the texture from a renderer runs load, which also computes the coordinates of every
 * frame; later requests from that renderer reuse them. A different renderer makes it load anew.
 */
#include "platform/display/ImageSheet.h"

#include <stdexcept>

#include "platform/display/Display.h"

namespace platform {

std::shared_ptr<ImageSheet> ImageSheet::create(std::string path, SheetOptions options) {
    return std::make_shared<ImageSheet>(std::move(path), std::move(options));
}

ImageSheet::ImageSheet(std::string path, SheetOptions options) : path_(std::move(path)), options_(std::move(options)) {}

namespace {
// A missing key, a null or another type throws, since a frame has no usable rectangle without
// these numbers.
double number(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) throw std::invalid_argument(std::string("image sheet frame without number \"") + key + "\"");
    return it->get<double>();
}
// Null counts as absent here, but a value of another type still throws.
std::optional<double> optionalNumber(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_number()) throw std::invalid_argument(std::string("image sheet: \"") + key + "\" is not a number");
    return it->get<double>();
}
}  // namespace

std::shared_ptr<ImageSheet> ImageSheet::fromJson(std::string path, const nlohmann::json& sheet) {
    if (!sheet.is_object()) throw std::invalid_argument("image sheet: not a record");
    auto frames = sheet.find("frames");
    if (frames == sheet.end() || !frames->is_array()) throw std::invalid_argument("image sheet: no frames list");
    SheetOptions o;
    for (const auto& f : *frames) {
        if (!f.is_object()) throw std::invalid_argument("image sheet: a frame is not a record");
        SheetFrame fr;
        fr.x = number(f, "x");
        fr.y = number(f, "y");
        fr.width = number(f, "width");
        fr.height = number(f, "height");
        fr.sourceX = optionalNumber(f, "sourceX");
        fr.sourceY = optionalNumber(f, "sourceY");
        fr.sourceWidth = optionalNumber(f, "sourceWidth");
        fr.sourceHeight = optionalNumber(f, "sourceHeight");
        // A name that is not a string is ignored, unlike a wrong number.
        if (auto n = f.find("name"); n != f.end() && n->is_string()) fr.name = n->get<std::string>();
        o.frames.push_back(std::move(fr));
    }
    o.sheetContentWidth = optionalNumber(sheet, "sheetContentWidth");
    o.sheetContentHeight = optionalNumber(sheet, "sheetContentHeight");
    return create(std::move(path), std::move(o));
}

// The pointer leads into the sheet's own list, so it is good only while the sheet lives.
const SheetFrame* ImageSheet::frame(int index) const {
    if (index < 1 || index > frameCount()) return nullptr;
    return &options_.frames[static_cast<std::size_t>(index - 1)];
}

// Searches in list order, so the first of several frames with the same name wins.
std::optional<int> ImageSheet::frameIndex(const std::string& frameName) const {
    for (std::size_t i = 0; i < options_.frames.size(); ++i)
        if (options_.frames[i].name == frameName) return static_cast<int>(i + 1);
    return std::nullopt;
}

const TexturePtr& ImageSheet::load(Renderer& renderer, const Display* display) {
    // Remembered even when the file is missing, so texture() then returns null without another
    // load.
    loadedBy_ = &renderer;
    const std::string file = display ? display->resolveImagePath(path_) : path_;
    texture_ = renderer.loadTexture(file);
    // Must be set before computeUv runs below, which divides the pixel size by it.
    pixelsPerPoint_ = pictureScaleOf(file);
    missing_ = !texture_;
    // Coordinates of an earlier texture must not remain, as its scale or size may differ.
    uvs_.clear();
    if (texture_)
        for (int i = 1; i <= frameCount(); ++i) uvs_.push_back(computeUv(i, *texture_));
    return texture_;
}

// A 512 pixel wide texture at 2 pixels per point is 256 points wide, so a frame at x 64 with width
// 32 gets u from 0.25 to 0.375. A given sheetContentWidth replaces the 256. An unknown frame or a
// size of zero or less yields the whole texture, which also avoids dividing by zero.
std::array<float, 4> ImageSheet::computeUv(int index, const Texture& texture) const {
    const SheetFrame* f = frame(index);
    if (!f) return {0, 0, 1, 1};
    const double cw = options_.sheetContentWidth.value_or(texture.width() / pixelsPerPoint_);
    const double ch = options_.sheetContentHeight.value_or(texture.height() / pixelsPerPoint_);
    if (cw <= 0 || ch <= 0) return {0, 0, 1, 1};
    const double sx = 1 / cw, sy = 1 / ch;
    return {float(f->x * sx), float(f->y * sy), float((f->x + f->width) * sx), float((f->y + f->height) * sy)};
}

}  // namespace platform
