/*
 * Turns asset paths into files and passes them to the platform's image, image sheet and audio
 * loaders. Each loading method goes through resolve, which chooses between the downloaded file
 * named by the mapping and the file under the resource directory. One loader is held in a static
 * slot; installing another destroys the previous one, so a reference from instance() must not be
 * kept across an install.
 */
#include "core/AssetLoader.h"

#include "platform/display/Image.h"
#include "platform/display/ImageSheet.h"
#include "platform/system/Audio.h"
#include "core/application/AssetBundles.h"
#include "platform/engine/Engine.h"
#include "platform/system/Files.h"

namespace core {

AssetLoader::AssetLoader(AssetLoaderOptions options) : options_(std::move(options)) {
    // A mapping of another JSON type, such as null, becomes an empty object, so that no path
    // counts as mapped.
    if (!options_.mapping.is_object()) options_.mapping = nlohmann::json::object();
}

namespace {
std::unique_ptr<AssetLoader>& slot() {
    static std::unique_ptr<AssetLoader> loader;
    return loader;
}
}  // namespace

AssetLoader& AssetLoader::instance() {
    // Before an install the loader has empty directories, no mapping and no audio, so its sounds
    // are null.
    if (!slot()) slot() = std::make_unique<AssetLoader>(AssetLoaderOptions{});
    return *slot();
}

void AssetLoader::install(AssetLoaderOptions options) { slot() = std::make_unique<AssetLoader>(std::move(options)); }

void AssetLoader::installForCurrentEngine() {
    auto& engine = platform::Engine::current();
    install({std::filesystem::absolute(engine.files().resourceDirectory()), engine.files().cachesDirectory(), application::assetbundles::mapping(),
             &engine.audio()});
}

std::string AssetLoader::shortPath(const std::string& fullPath) {
    // The prefix is cut by length and not compared: "game/assets/ui/a.png" gives "/ui/a.png", and
    // a path of exactly 11 characters gives "".
    return fullPath.size() > PREFIX_LENGTH ? fullPath.substr(PREFIX_LENGTH) : std::string();
}

bool AssetLoader::isMapped(const std::string& fullPath) const {
    const auto it = options_.mapping.find(shortPath(fullPath));
    return it != options_.mapping.end() && it->is_string();
}

std::filesystem::path AssetLoader::resolve(const std::string& fullPath) const {
    const auto it = options_.mapping.find(shortPath(fullPath));
    // An entry that is not a string counts as unmapped and falls through to the resource
    // directory, in agreement with isMapped.
    if (it != options_.mapping.end() && it->is_string())
        // The mapping comes with downloaded bundles: its names stay inside the caches directory.
        return platform::Files::join(options_.cachesDirectory, it->get<std::string>()).value_or(std::filesystem::path());
    return platform::Files::join(options_.resourceDirectory, fullPath).value_or(std::filesystem::path());
}

std::shared_ptr<platform::Image> AssetLoader::newImageRect(const std::string& fullPath, double width, double height) const {
    return platform::Image::create(resolve(fullPath).string(), width, height);
}

std::filesystem::path AssetLoader::newMask(const std::string& fullPath) const { return resolve(fullPath); }

std::shared_ptr<platform::ImageSheet> AssetLoader::newImageSheet(const std::string& fullPath,
                                                                 const nlohmann::json& sheetInfos) const {
    return platform::ImageSheet::fromJson(resolve(fullPath).string(), sheetInfos);
}

nlohmann::json AssetLoader::newEmitter(const nlohmann::json& emitterParams) const {
    nlohmann::json params = emitterParams;
    const auto it = params.find("textureFileName");
    // Only the copy is changed; a missing or non-string texture name is left as it came.
    if (it != params.end() && it->is_string()) *it = resolve(it->get<std::string>()).string();
    return params;
}

std::shared_ptr<platform::Sound> AssetLoader::loadSound(const std::string& fullPath) const {
    if (!options_.audio) return nullptr;
    return options_.audio->loadSound(resolve(fullPath));
}

std::shared_ptr<platform::Sound> AssetLoader::loadStream(const std::string& fullPath) const {
    if (!options_.audio) return nullptr;
    return options_.audio->loadStream(resolve(fullPath));
}

}  // namespace core
