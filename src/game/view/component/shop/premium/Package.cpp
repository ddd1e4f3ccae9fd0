/*
 * Builds the gem graphic of a premium package by laying an id-numbered gem image over a fixed
 * hexagon.
 */
#include "game/view/component/shop/premium/Package.h"

#include <cmath>
#include <string>

#include "core/AssetLoader.h"
#include "platform/display/Image.h"

namespace game::view::component::shop::premium {

std::shared_ptr<Package> Package::create(std::optional<double> id) {
    auto p = platform::makeDisplayObject<Package>();
    std::int64_t gem = 1;
    // The range check before the cast keeps the conversion from overflowing; 2.5, 0 or no id
    // leaves gem at 1.
    if (id && std::isfinite(*id) && *id >= 1 && *id <= 1e9 && std::floor(*id) == *id) gem = static_cast<std::int64_t>(*id);
    auto& loader = core::AssetLoader::instance();
    auto hexagon = loader.newImageRect("game/assets/img/shop/premium/shop_deco.png", 180 * 0.96, 206 * 0.96);
    p->insert(hexagon);
    p->gemImage = loader.newImageRect("game/assets/img/shop/premium/gem" + std::to_string(gem) + ".png", 220 * 0.96, 162 * 0.96);
    // The gem is wider than the hexagon, so centring gives a negative x: (172.8 - 211.2) / 2 =
    // -19.2.
    p->gemImage->x = (hexagon->width() - 220 * 0.96) / 2;
    p->gemImage->y = 10;
    p->insert(p->gemImage);
    return p;
}

}  // namespace game::view::component::shop::premium
