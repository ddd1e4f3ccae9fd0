#include "game/view/overlay/combat/PvpWaiting.h"

#include <cmath>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/helper/stringHelper.h"
#include "game/controller/Combat.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"

namespace game::view::overlay::combat {

ORV_REGISTER_CLASS("game.view.overlay.combat.PvpWaiting", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<PvpWaiting>(); });

PvpWaiting::PvpWaiting() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

std::string PvpWaiting::waitingLine(double seconds) {
    if (!(seconds >= 0)) return model::translate("combat", "pvpEstimating", nullptr, "Estimating the waiting time...");
    const auto clock = core::helper::stringHelper::formatTime(static_cast<std::int64_t>(std::floor(seconds)), {.hideHours = true});
    return model::translate("combat", "pvpWaitingTime", {{"time", clock}}, "Estimated wait: " + clock);
}

std::optional<std::string> PvpWaiting::getTitle(const nlohmann::json&) {
    return model::translate("combat", "pvpWaitingTitle", nullptr, "Looking for an opponent");
}

std::shared_ptr<platform::Group> PvpWaiting::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth, ch = options.contentHeight;
    waitingText = core::widget::Text::create(waitingLine(-1), {.width = cw,
                                                               .height = ch - 90,
                                                               .fontSize = "header3",
                                                               .fontColor = "darkGrey",
                                                               .verticalAlign = "center",
                                                               .horizontalAlign = "center"});
    group->insert(waitingText);
    auto cancel = element::button::Text::create({.color = "red", .text = model::translate("general", "cancel", nullptr, "Cancel"), .onPress = [] {
        auto game = core::gameApplication();
        if (auto combat = game ? game->getController<controller::Combat>("combat") : nullptr) combat->cancelPvp();
    }});
    cancel->x = (cw - cancel->contentWidth()) / 2;
    cancel->y = ch - cancel->contentHeight() + 20;
    group->insert(cancel);
    cancelButton = cancel;

    auto game = core::gameApplication();
    if (auto model = game ? game->getModel<model::Pvp>("pvp") : nullptr; model && model != pvp) {
        if (pvp) pvp->estimatedWaitingTime.unsubscribe(this);
        pvp = model;
        std::weak_ptr<PvpWaiting> weak = std::static_pointer_cast<PvpWaiting>(shared_from_this());
        pvp->estimatedWaitingTime.subscribe(
            [weak](const double& seconds, const double&) {
                if (auto self = weak.lock()) self->showWaitingTime(seconds);
            },
            this);
    }
    return group;
}

void PvpWaiting::showWaitingTime(double seconds) {
    if (waitingText && waitingText->isValid()) waitingText->setText(waitingLine(seconds));
}

void PvpWaiting::onDestroy(const OverlayEvent& event) {
    if (pvp) pvp->estimatedWaitingTime.unsubscribe(this);
    pvp.reset();
    PapyrusPopup::onDestroy(event);
}

}  // namespace game::view::overlay::combat
