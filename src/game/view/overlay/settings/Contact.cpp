/*
 * Registers the contact popup under its class name and supplies its translated title; size and
 * closing behaviour come from the constructor in the header.
 */
#include "game/view/overlay/settings/Contact.h"

#include "core/ClassRegistry.h"
#include "game/model/Translate.h"

namespace game::view::overlay::settings {

ORV_REGISTER_CLASS("game.view.overlay.settings.Contact", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Contact>(); });

std::optional<std::string> Contact::getTitle(const nlohmann::json&) { return model::translate("setting_contact", "title"); }

}  // namespace game::view::overlay::settings
