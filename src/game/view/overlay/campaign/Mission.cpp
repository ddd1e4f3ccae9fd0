#include "game/view/overlay/campaign/Mission.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/controller/Combat.h"
#include "game/model/Campaign.h"
#include "game/model/Number.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/overlay/general/Message.h"

namespace game::view::overlay::campaign {

Mission::Mission() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
}

void Mission::registerWhereMissing() {
    constexpr const char* PATH = "game.view.overlay.campaign.Mission";
    if (core::ClassRegistry::instance().isAvailable(PATH)) return;
    core::registerClass<core::application::layer::Overlay>(PATH, [] { return platform::makeDisplayObject<Mission>(); });
}

int Mission::getBattleSetId() const {
    return static_cast<int>(model::numberField(params, "battleSetId").value_or(1));
}

std::optional<std::string> Mission::getTitle(const nlohmann::json&) { return "Battle set " + std::to_string(getBattleSetId()); }

std::shared_ptr<platform::Group> Mission::createContent() {
    auto group = Popup::createContent();
    const double cw = options.contentWidth, ch = options.contentHeight;
    const int setId = getBattleSetId();
    auto game = core::gameApplication();
    auto campaign = game ? game->getModel<model::Campaign>("campaign") : nullptr;
    const int done = campaign ? campaign->getCompletedTutorialCombats() : 0;
    const std::string text = setId == 0 ? "Tutorial combat " + std::to_string(std::min(done + 1, 4)) + " of 4" : "Battle 1";
    group->insert(general::messageText({{"text", text}}, cw, ch));
    auto start = element::button::Text::create({.text = "Fight", .onPress = [setId, done] {
        general::hideThen([setId, done] {
            auto g = core::gameApplication();
            auto combat = g ? g->getController<controller::Combat>("combat") : nullptr;
            if (combat && setId == 0) combat->startTutorial(std::min(done + 1, 4));
        });
    }});
    start->x = (cw - start->contentWidth()) / 2;
    start->y = ch - start->contentHeight() + 20;
    group->insert(start);
    startButton = start;
    return group;
}

}  // namespace game::view::overlay::campaign
