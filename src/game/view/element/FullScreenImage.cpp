/*
 * Keeps one background image and one effect in step with the JSON params given to init. Both are
 * inserted into the display stage and not into this group, so removing the group would not take
 * them along; onRemove therefore removes them itself. init does nothing when isEqual finds the
 * same two names, and otherwise replaces both objects.
 */
#include "game/view/element/FullScreenImage.h"
#include "core/AssetLoader.h"

#include "core/ClassRegistry.h"
#include "platform/display/Display.h"

namespace game::view::element {

ORV_REGISTER_CLASS("game.view.element.FullScreenImage", platform::DisplayObject, [] { return FullScreenImage::create(); });

namespace {
// Non-object params, a missing key and a non-string value all count as no name.
std::optional<std::string> textOf(const nlohmann::json& params, const char* key) {
    if (!params.is_object()) return std::nullopt;
    auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
}  // namespace

bool FullScreenImage::isEqual(const nlohmann::json& params) const {
    return textOf(params, "imageName") == imageName && textOf(params, "effectName") == effectName;
}

void FullScreenImage::init(const nlohmann::json& params) {
    // Before the first build both names are empty, so params that name neither also end here.
    if (isEqual(params)) return;
    imageName = textOf(params, "imageName");
    effectName = textOf(params, "effectName");
    auto& display = platform::Display::current();
    if (image) image->removeSelf();
    image = nullptr;
    if (imageName) {
        image = core::AssetLoader::instance().newImageRect(*imageName, WIDTH, HEIGHT);
        // A content width of 1024 gives x = -171.5, cutting the image equally on both sides.
        image->x = (display.contentWidth() - WIDTH) / 2;
        image->y = 0;
        display.stage()->insert(image);
    }
    if (effect) {
        effect->stop();
        effect->removeSelf();
    }
    effect = nullptr;
    if (effectName) {
        effect = core::ClassRegistry::instance().build<effect::screenBackground::Effect>(
            "game.view.effect.screenBackground." + *effectName);
        display.stage()->insert(effect);
        effect->run();
    }
}

void FullScreenImage::onRemove() {
    if (image) image->removeSelf();
    if (effect) {
        effect->stop();
        effect->removeSelf();
    }
    image = nullptr;
    effect = nullptr;
    Group::onRemove();
}

}  // namespace game::view::element
