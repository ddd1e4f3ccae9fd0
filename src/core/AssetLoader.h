#pragma once
// The one loader of images, masks, image sheets, emitter parameters, sounds and streams. An asset
// path begins with "game/assets"; when a downloaded asset bundle maps its short path (the part after
// those 11 characters, so beginning with "/"), the mapped file in the caches directory is loaded,
// otherwise the file under the resource directory.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Audio;
class Image;
class ImageSheet;
class Sound;
}  // namespace platform

namespace core {

struct AssetLoaderOptions {
    std::filesystem::path resourceDirectory;
    std::filesystem::path cachesDirectory;
    // Short asset path to the name of a downloaded file in the caches directory.
    nlohmann::json mapping = nlohmann::json::object();
    // Sounds and streams load through it; none: every sound is silent (null).
    platform::Audio* audio = nullptr;
};

class AssetLoader {
public:
    static constexpr std::size_t PREFIX_LENGTH = 11;  // "game/assets"

    explicit AssetLoader(AssetLoaderOptions options);

    // The loader of the run; install() replaces it (the mapping is read once, when it is made).
    static AssetLoader& instance();
    static void install(AssetLoaderOptions options);
    // Installs the loader of the current engine: its resource and caches directories, its audio and
    // the packed asset-bundle mapping.
    static void installForCurrentEngine();

    // The full path without its first 11 characters ("" when shorter).
    static std::string shortPath(const std::string& fullPath);
    // The file an asset loads from. A mapped name or a full path that is absolute or climbs out
    // of its directory gives an empty path (a missing file: a placeholder or silence).
    std::filesystem::path resolve(const std::string& fullPath) const;
    bool isMapped(const std::string& fullPath) const;

    std::shared_ptr<platform::Image> newImageRect(const std::string& fullPath, double width, double height) const;
    // The file of a bitmap mask, for setMask of a display object.
    std::filesystem::path newMask(const std::string& fullPath) const;
    // An image sheet from a sheet descriptor's record (frames, sheetContentWidth/Height).
    std::shared_ptr<platform::ImageSheet> newImageSheet(const std::string& fullPath, const nlohmann::json& sheetInfos) const;
    // The emitter parameters with `textureFileName` replaced by the file it loads from.
    nlohmann::json newEmitter(const nlohmann::json& emitterParams) const;
    std::shared_ptr<platform::Sound> loadSound(const std::string& fullPath) const;
    std::shared_ptr<platform::Sound> loadStream(const std::string& fullPath) const;

private:
    AssetLoaderOptions options_;
};

}  // namespace core
