#include "game/view/overlay/combat/Result.h"

#include <cmath>

#include "core/ClassRegistry.h"
#include "core/helper/stringHelper.h"
#include "core/widget/Text.h"
#include "game/model/Combat.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/general/Callback.h"

namespace game::view::overlay::combat {

ORV_REGISTER_CLASS("game.view.overlay.combat.Result", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Result>(); });

namespace {
constexpr double LINE_HEIGHT = 34;

std::string wholeText(const nlohmann::json& value) {
    auto number = model::toNumber(value);
    return number ? std::to_string(static_cast<long long>(std::llround(*number))) : "-";
}

std::string durationText(const nlohmann::json& seconds) {
    auto number = model::toNumber(seconds);
    if (!number || *number < 0) return "-";
    return core::helper::stringHelper::formatTime(std::llround(*number), {.hideHours = true});
}

std::string statsLine(const std::string& name, const nlohmann::json& stats) {
    auto field = [&](const char* key) { return stats.is_object() && stats.contains(key) ? wholeText(stats[key]) : "-"; };
    return model::translate("combat", "resultStats",
                            {{"name", name}, {"played", field("cardsPlayed")}, {"destroyed", field("cardsDestroyed")},
                             {"spells", field("spellsCast")}},
                            name + ": " + field("cardsPlayed") + " cards played, " + field("cardsDestroyed") +
                                " destroyed, " + field("spellsCast") + " spells");
}
}  // namespace

Result::Result() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

std::vector<std::string> Result::lines(const model::combat::CombatResult& result) {
    std::vector<std::string> out;
    out.push_back(result.getPlayerName() + " - " + result.getEnemyName());
    if (const auto& stars = result.getAwardedStars(); model::toNumber(stars))
        out.push_back(model::translate("combat", "resultStars", {{"stars", wholeText(stars)}}, "Stars: " + wholeText(stars)));
    const std::string turns = wholeText(result.getNumTurns()), duration = durationText(result.getDuration());
    out.push_back(model::translate("combat", "resultTurns", {{"turns", turns}, {"duration", duration}},
                                   "Turns: " + turns + "   Duration: " + duration));
    // A side's statistics when the server sent any.
    for (const auto& [name, stats] : {std::pair{result.getPlayerName(), result.getPlayerStats()},
                                      std::pair{result.getEnemyName(), result.getEnemyStats()}})
        if (stats.is_object() && !stats.empty()) out.push_back(statsLine(name, stats));
    std::string rewards;
    if (result.getRewards().is_array()) {
        for (const auto& reward : result.getRewards()) {
            if (!reward.is_object()) continue;
            const auto name = reward.value("name", nlohmann::json());
            if (!name.is_string()) continue;
            if (!rewards.empty()) rewards += ", ";
            rewards += wholeText(reward.value("result", nlohmann::json())) + " " + name.get<std::string>();
        }
    }
    if (!rewards.empty()) out.push_back(model::translate("combat", "resultRewards", {{"rewards", rewards}}, "Rewards: " + rewards));
    return out;
}

std::optional<std::string> Result::getTitle(const nlohmann::json&) {
    titleText = model::Combat::instance().getCombatResult().isWon() ? model::translate("combat", "resultWon", nullptr, "Victory")
                                                                   : model::translate("combat", "resultLost", nullptr, "Defeat");
    return titleText;
}

std::shared_ptr<platform::Group> Result::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth, ch = options.contentHeight;
    double y = 0;
    for (const auto& line : lines(model::Combat::instance().getCombatResult())) {
        auto text = core::widget::Text::create(line, {.width = cw,
                                                      .height = LINE_HEIGHT,
                                                      .fontSize = "header3",
                                                      .fontColor = "darkGrey",
                                                      .verticalAlign = "center",
                                                      .horizontalAlign = "center"});
        text->y = y;
        group->insert(text);
        y += LINE_HEIGHT + 6;
    }
    auto next = element::button::Text::create(
        {.text = model::translate("combat", "resultContinue", nullptr, "Continue"), .onPress = [] { general::hideThen({}); }});
    next->x = (cw - next->contentWidth()) / 2;
    next->y = ch - next->contentHeight() + 20;
    group->insert(next);
    continueButton = next;
    return group;
}

void Result::beforeHide(const OverlayEvent& event) {
    PapyrusPopup::beforeHide(event);
    model::Combat::instance().clear();
}

}  // namespace game::view::overlay::combat
