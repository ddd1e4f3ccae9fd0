#include "game/view/effect/screenBackground/Default.h"

#include "core/ClassRegistry.h"

namespace game::view::effect::screenBackground {

ORV_REGISTER_CLASS("game.view.effect.screenBackground.Default", Effect, [] { return Default::create(); });

}  // namespace game::view::effect::screenBackground
