/*
 * Loads an image at the size already computed for the asset and decorates it from the
 * configuration. A filename that is no asset path stops the build with null; a bad mask, blend
 * mode, filter or corner offset is reported and left out, and the image is still returned. For two
 * filters the parameters start from fixed default tables, for others they come from the
 * configuration alone.
 */
#include "core/animator/components/assets/AssetImage.h"

#include "core/AssetLoader.h"
#include "core/ClassRegistry.h"
#include "platform/display/Image.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.assets.AssetImage", Asset,
                   [](const AssetArgs& a) { return std::make_shared<AssetImage>(a); });

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Its keys must match the parameter names in the configuration, since createAsset looks
// them up there.
const std::vector<std::pair<std::string, float>>& AssetImage::bloomDefaults() {
    static const std::vector<std::pair<std::string, float>> d{
        {"levels.white", 0.843f},          {"levels.black", 0.565f},           {"levels.gamma", 1.0f},
        {"add.alpha", 1.0f},               {"blur.horizontal.blurSize", 8.0f}, {"blur.horizontal.sigma", 128.0f},
        {"blur.vertical.blurSize", 8.0f}, {"blur.vertical.sigma", 128.0f}};
    return d;
}

const std::vector<std::pair<std::string, float>>& AssetImage::blurDefaults() {
    static const std::vector<std::pair<std::string, float>> d{{"horizontal.blurSize", 8.0f},
                                                              {"horizontal.sigma", 128.0f},
                                                              {"vertical.blurSize", 8.0f},
                                                              {"vertical.sigma", 128.0f}};
    return d;
}

platform::DisplayObjectPtr AssetImage::createAsset(const nlohmann::json& config, const nlohmann::json*,
                                                   const std::string&) {
    const std::string file = resolver().text(config, "filename").value_or("");
    if (!isAssetPath(file)) {
        report().warn(path("filename"), "image outside game/assets/: \"" + file + "\"");
        return nullptr;
    }
    // This does not end the build: loading is attempted either way.
    report().missingFile(path("filename"), file);
    auto image = core::AssetLoader::instance().newImageRect(file, size_.width, size_.height);
    if (auto mask = resolver().text(config, "mask")) {
        if (isAssetPath(*mask)) image->setMask(core::AssetLoader::instance().newMask(*mask).string());
        else report().warn(path("mask"), "mask outside game/assets/: \"" + *mask + "\"");
    }
    if (auto blend = resolver().text(config, "blendMode")) {
        if (auto mode = catalogue::blendMode(*blend)) image->blendMode = *mode;
        else report().warn(path("blendMode"), "unknown blend mode \"" + *blend + "\"");
    }
    if (auto effect = config.find("effect"); effect != config.end() && effect->is_object()) {
        const std::string filter = textField(*effect, "name");
        if (!catalogue::isFilter(filter)) {
            report().warn(path("effect.name"), "unknown filter \"" + filter + "\"");
        } else {
            platform::Filter f{filter, {}};
            const auto& params = field(*effect, "params");
            const auto* defaults = filter == "filter.bloom"    ? &bloomDefaults()
                                   : filter == "blur.gaussian" ? &blurDefaults()
                                                               : nullptr;
            if (defaults) {
                // Every default key ends up in the filter, with the configured number in place of
                // the default where there is one. For blur.gaussian with only horizontal.blurSize
                // 20 the result is 20, 128, 8 and 128 in table order.
                for (const auto& [key, value] : *defaults) {
                    auto it = params.find(key);
                    f.params[key] = it != params.end() && it->is_number() ? it->get<float>() : value;
                }
            }
            // An unknown or non-numeric parameter is reported and skipped while the rest still
            // apply.
            for (auto it = params.begin(); it != params.end(); ++it) {
                if (!catalogue::filterHasParam(filter, it.key())) {
                    report().warn(path("effect.params." + it.key()), "unknown filter parameter \"" + it.key() + "\"");
                    continue;
                }
                if (!it->is_number()) {
                    report().warn(path("effect.params." + it.key()), "a filter parameter needs a number");
                    continue;
                }
                // With defaults the loop above has already taken the configured numbers, so this
                // pass only reports.
                if (!defaults) f.params[it.key()] = it->get<float>();
            }
            image->setFilter(std::move(f));
        }
    }
    if (auto p = config.find("path"); p != config.end() && p->is_object()) {
        for (auto it = p->begin(); it != p->end(); ++it) {
            // A key x1 is looked up and set as path.x1; a known property without a number is
            // reported with the same message as an unknown one.
            const std::string property = "path." + it.key();
            if (!catalogue::isDisplayProperty(property) || !it->is_number()) {
                report().warn(path("path." + it.key()), "unknown property \"" + property + "\"");
                continue;
            }
            image->tweenSet(property, it->get<double>());
        }
    }
    return image;
}

}  // namespace core::animator
