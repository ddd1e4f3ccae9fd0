#include "game/view/effect/resource/Rotating.h"
#include "core/AssetLoader.h"

namespace game::view::effect::resource {

std::shared_ptr<Rotating> Rotating::create(const std::string& resourceType) {
    auto effect = platform::makeDisplayObject<Rotating>();
    effect->type = resourceType;
    effect->insert(core::AssetLoader::instance().newImageRect("game/assets/img/ui/resource/" + resourceType + ".png", SIZE, SIZE));
    return effect;
}

}  // namespace game::view::effect::resource
