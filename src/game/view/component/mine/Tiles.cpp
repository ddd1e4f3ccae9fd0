#include "game/view/component/mine/Tiles.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "core/AssetLoader.h"
#include "platform/engine/Engine.h"
#include "platform/render/Images.h"
#include "platform/render/Renderer.h"

namespace game::view::component::mine {

namespace {

// Asset path to the composed file of this run; an empty path when it could not be made.
std::map<std::string, std::filesystem::path>& composed() {
    static std::map<std::string, std::filesystem::path> files;
    return files;
}

// The picture with its alpha multiplied by the mask's brightness (the mask scaled to the
// picture), written as a PNG into the caches directory.
std::filesystem::path compose(const std::string& assetPath) {
    if (!platform::Engine::exists()) return {};
    const auto& loader = core::AssetLoader::instance();
    auto picture = platform::loadImage(loader.resolve(assetPath).string(), false);
    auto mask = platform::loadImage(loader.resolve(FIELD_MASK).string(), false);
    if (!picture || !mask || picture->width <= 0 || mask->width <= 0) return {};
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            const int mx = x * mask->width / picture->width, my = y * mask->height / picture->height;
            const std::uint8_t m = mask->rgba[(static_cast<std::size_t>(my) * mask->width + mx) * 4];
            auto& a = picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4 + 3];
            a = static_cast<std::uint8_t>(a * m / 255);
        }
    // The asset path names the file; it is one of the fixed names of this file's callers.
    std::string name = core::AssetLoader::shortPath(assetPath);
    for (char& c : name)
        if (c == '/' || c == '.') c = '_';
    const auto dir = platform::Engine::current().files().cachesDirectory() / "mineTiles";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const auto file = dir / (name + ".png");
    if (!platform::savePng(file.string(), picture->width, picture->height, picture->rgba)) return {};
    return file;
}

}  // namespace

std::optional<int> wholeInRange(double value, int min, int max) {
    if (!std::isfinite(value) || std::floor(value) != value || value < min || value > max) return std::nullopt;
    return static_cast<int>(value);
}

std::string fieldPicturePath(double type, double quality) {
    const auto t = wholeInRange(type, -1, 999);
    const auto q = wholeInRange(quality, 0, 999);
    if (!t || !q || *t == 0 || *t == -1) return NOT_SENT_PICTURE;
    return std::string(MINE_IMAGES) + std::to_string(*t) + "_" + std::to_string(*q) + ".jpg";
}

std::shared_ptr<platform::Image> maskedTile(const std::string& assetPath, double width, double height) {
    auto it = composed().find(assetPath);
    // Made once per run; again when the caches directory lost it (or is another one now).
    std::error_code ec;
    if (it == composed().end() || it->second.empty() || !std::filesystem::exists(it->second, ec))
        it = composed().insert_or_assign(assetPath, compose(assetPath)).first;
    if (!it->second.empty()) return platform::Image::create(it->second.string(), width, height);
    auto image = core::AssetLoader::instance().newImageRect(assetPath, width, height);
    image->setMask(core::AssetLoader::instance().newMask(FIELD_MASK).string());
    return image;
}

void resetMaskedTiles() { composed().clear(); }

}  // namespace game::view::component::mine
