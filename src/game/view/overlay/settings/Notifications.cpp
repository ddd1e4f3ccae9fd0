/*
 * Builds the three notification switches and links each to the "config" controller. A switch
 * starts from the stored state, and a flip is sent to the controller at once; only the failure
 * callback acts on the answer, by turning the switch back and opening an error dialog.
 */
#include "game/view/overlay/settings/Notifications.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/controller/Config.h"
#include "game/controller/ErrorDialog.h"
#include "game/model/Translate.h"

namespace game::view::overlay::settings {

ORV_REGISTER_CLASS("game.view.overlay.settings.Notifications", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Notifications>(); });

Notifications::Notifications() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = false;
}

std::optional<std::string> Notifications::getTitle(const nlohmann::json&) { return model::translate("setting_notifications", "title"); }

std::shared_ptr<platform::Group> Notifications::createContent() {
    auto group = PapyrusPopup::createContent();
    rows.clear();
    auto game = core::gameApplication();
    auto config = game ? game->getController<controller::Config>("config") : nullptr;
    struct Entry {
        int id;
        const char* key;
        bool separator;
    };
    double y = FIRST_ROW_Y;
    // The ids are the keys the controller stores the settings under. Without a controller the
    // switches start off and flipping them sends nothing.
    for (const auto& e : {Entry{1, "mine", true}, Entry{2, "taxes", false}, Entry{3, "buildingUpgrade", true}}) {
        const int id = e.id;
        // The callback is needed before its row exists, so it shares this holder, filled after
        // create. The pointer inside is weak, otherwise row and callback would keep each other
        // alive.
        auto row = std::make_shared<std::weak_ptr<component::settings::notifications::Row>>();
        auto made = component::settings::notifications::Row::create(
            model::translate("setting_notifications", e.key), config && config->isNotificationActive(id),
            [row, id](bool state) {
                auto game = core::gameApplication();
                auto config = game ? game->getController<controller::Config>("config") : nullptr;
                if (!config) return;
                config->setNotification(id, state, {}, [row, state](const std::string& code) {
                    // The setting did not change: the switch shows the stored state again.
                    if (auto r = row->lock(); r && !r->isRemoved()) r->getToggle()->setState(!state);
                    controller::showErrorDialog(
                        model::translate("general", code.empty() ? "connectionError" : "error"));
                });
            },
            e.separator);
        *row = made;
        made->x = ROW_X;
        made->y = y;
        // Rows stack by their real height: with a height of 60 they start at 10, 90 and 170.
        y += made->contentHeight() + ROW_GAP;
        group->insert(made);
        rows.push_back(made);
    }
    return group;
}

}  // namespace game::view::overlay::settings
