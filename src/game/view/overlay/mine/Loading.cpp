/*
 * Registers the mine's loading box under its class name and supplies its text, the "create" entry
 * of the "mine" translations.
 */
#include "game/view/overlay/mine/Loading.h"

#include "core/ClassRegistry.h"
#include "game/model/Translate.h"

namespace game::view::overlay::mine {

ORV_REGISTER_CLASS("game.view.overlay.mine.Loading", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Loading>(); });

std::string Loading::text() const { return model::translate("mine", "create"); }

}  // namespace game::view::overlay::mine
