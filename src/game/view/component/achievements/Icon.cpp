/*
 * Builds the icon in one pass, inserting from back to front, so that insertion order decides which
 * image covers which. The id is only stored and has no part in choosing an image.
 */
#include "game/view/component/achievements/Icon.h"

#include "core/AssetLoader.h"

namespace game::view::component::achievements {

std::shared_ptr<Icon> Icon::create(std::int64_t achievementId) {
    auto icon = std::make_shared<Icon>();
    icon->achievementId_ = achievementId;
    const auto& loader = core::AssetLoader::instance();
    icon->insert(loader.newImageRect("game/assets/img/ui/achievements/icon/background.png", WIDTH, HEIGHT));
    icon->picture_ = loader.newImageRect("game/assets/img/achievements/1.png", PICTURE_SIZE, PICTURE_SIZE);
    // Centres the picture across the background: (212 - 130) / 2 leaves 41 points on each side.
    icon->picture_->x = (WIDTH - PICTURE_SIZE) / 2;
    icon->picture_->y = PICTURE_Y;
    icon->insert(icon->picture_);
    auto ring = loader.newImageRect("game/assets/img/ui/achievements/icon/circle.png", RING_SIZE, RING_SIZE);
    ring->x = RING_X;
    ring->y = RING_Y;
    icon->insert(ring);
    return icon;
}

}  // namespace game::view::component::achievements
