#include "game/view/overlay/player/PlayerLevelUpOverlay.h"

#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/general/Callback.h"

namespace game::view::overlay::player {

ORV_REGISTER_CLASS("game.view.overlay.player.PlayerLevelUpOverlay", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<PlayerLevelUpOverlay>(); });

namespace {
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }
}  // namespace

PlayerLevelUpOverlay::PlayerLevelUpOverlay() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = false;
    options.closeOnTapEmpty = true;
}

std::optional<std::string> PlayerLevelUpOverlay::getTitle(const nlohmann::json&) { return model::translate("levelUp", "title"); }

std::shared_ptr<platform::Group> PlayerLevelUpOverlay::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth;
    const auto level = params.is_object() ? model::numberField(params, "playerLevel") : std::nullopt;
    auto headline = core::widget::Text::create(model::translate("levelUp", "level") + " " + whole(level.value_or(0)),
                                               {.width = cw, .height = 50, .fontSize = "header3", .fontColor = "black",
                                                .horizontalAlign = "center"});
    group->insert(headline);
    double y = 70;
    const auto rewards = params.is_object() ? params.value("rewards", nlohmann::json::array()) : nlohmann::json::array();
    for (const auto& reward : rewards) {
        if (!reward.is_object()) continue;
        const std::string name = reward.value("name", "");
        auto line = core::widget::Text::create(
            model::translate("levelUp", name) + ": " + whole(model::numberField(reward, "amount").value_or(0)),
            {.width = cw, .height = 40, .fontSize = "text", .fontColor = "darkGrey", .horizontalAlign = "center"});
        line->y = y;
        y += 44;
        group->insert(line);
    }
    auto ok = element::button::Text::create({.text = model::translate("general", "ok"), .onPress = [] { general::hideThen({}); }});
    ok->x = (cw - ok->contentWidth()) / 2;
    ok->y = options.contentHeight - ok->contentHeight();
    group->insert(ok);
    return group;
}

}  // namespace game::view::overlay::player
