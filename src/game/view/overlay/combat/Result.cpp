/*
 * Feeds the battle result layout from the shared combat model. getBinding supplies the texts and
 * both legends, getRewards the tiles, and afterAnimator starts the experience bar once the
 * layout's objects exist. The static helpers turn loosely typed JSON into display values and put
 * defaults in place of missing or malformed fields. The model has to keep its result until
 * beforeHide, which clears it.
 */
#include "game/view/overlay/combat/Result.h"

#include <cmath>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/model/Character.h"
#include "game/model/Combat.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"
#include "game/view/element/account/WithXp.h"

namespace game::view::overlay::combat {

ORV_REGISTER_CLASS("game.view.overlay.combat.Result", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Result>(); });

namespace {
// Goes through an integer because std::to_string on a double would print decimals: 12.0 would
// become "12.000000". Halves round away from zero, so 2.5 gives "3".
std::string whole(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

std::string wholeOr(const nlohmann::json& value, const std::string& fallback) {
    auto number = model::toNumber(value);
    return number ? whole(*number) : fallback;
}

std::string twoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

// Rounds to whole seconds before splitting: 125 gives "(02:05)", 59.6 gives "(01:00)" and 3725
// gives "(62:05)". Negative values are treated like missing ones.
std::string Result::timeSpanText(const nlohmann::json& seconds) {
    auto number = model::toNumber(seconds);
    if (!number || *number < 0) return "(--:--)";
    const long long total = std::llround(*number);
    return "(" + twoDigits(total / 60) + ":" + twoDigits(total % 60) + ")";
}

std::map<std::string, std::string> Result::globalTexts(const model::combat::CombatResult& result) {
    const bool won = result.isWon();
    // The star count is clamped to 0 to 3 and becomes part of a name: 2 gives "2star", 5 gives
    // "3star" and a missing count "0star".
    const auto stars = model::toNumber(result.getAwardedStars());
    std::map<std::string, std::string> out = {
        {"winLoseGroup", won ? "playerDidWin" : "playerDidLose"},
        {"numStars", whole(stars ? std::clamp(*stars, 0.0, 3.0) : 0) + "star"},
        {"result", model::translate("combat", std::string("result_") + (won ? "win" : "lost"))},
        {"numTurns", wholeOr(result.getNumTurns(), "0") + " " + model::translate("combat", "turns")},
        {"timeSpan", timeSpanText(result.getDuration())},
        {"player1Level", whole(result.getPlayerLevel())},
        {"player1Name", result.getPlayerName()},
        {"player2Level", whole(result.getEnemyLevel())},
        {"player2Name", result.getEnemyName()},
        // The captions between the two sides' figures.
        {"cardsDestroyedLabel", model::translate("combat", "cardsDestroyed")},
        {"cardsSummonedLabel", model::translate("combat", "cardsSummoned")},
        {"spellsCastLabel", model::translate("combat", "spellsCast")},
    };
    // Both sides use the same stat keys, and the prefix makes the output keys, such as
    // "player1CardsDestroyed". The summoned figure is read from "cardsPlayed".
    for (const auto& [prefix, stats] : {std::pair{"player1", &result.getPlayerStats()}, std::pair{"player2", &result.getEnemyStats()}}) {
        // The lambda names stats again in an init capture because C++17 does not allow a
        // structured binding to be captured directly. The object check comes first, as value()
        // throws on any other JSON type; a missing stat ends as "0".
        auto stat = [stats = stats](const char* key) { return wholeOr(stats->is_object() ? stats->value(key, nlohmann::json()) : nlohmann::json(), "0"); };
        out[std::string(prefix) + "CardsDestroyed"] = stat("cardsDestroyed");
        out[std::string(prefix) + "CardsSummoned"] = stat("cardsPlayed");
        out[std::string(prefix) + "CastSpells"] = stat("spellsCast");
    }
    return out;
}

// Skips unusable entries one by one and keeps the rest in order. An entry needs a string name and
// a number: {"name": "gold", "result": 5} yields gold with 5, while one with neither number is
// dropped.
std::vector<AnimatorRewardsOverlay::Reward> Result::rewardsOf(const model::combat::CombatResult& result) {
    std::vector<Reward> out;
    const auto& list = result.getRewards();
    if (!list.is_array()) return out;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        auto name = entry.find("name");
        if (name == entry.end() || !name->is_string()) continue;
        auto amount = model::numberField(entry, "amount");
        if (!amount) amount = model::numberField(entry, "result");
        if (!amount) continue;
        out.push_back({name->get<std::string>(), *amount});
    }
    return out;
}

core::animator::DataBinding Result::getBinding(const OverlayEvent&) {
    const auto& result = model::Combat::instance().getCombatResult();
    core::animator::DataBinding binding;
    auto& global = binding["global"];
    // globalTexts holds strings only, so the two legend models are added separately below.
    for (const auto& [key, text] : globalTexts(result)) global[key] = text;
    global["legendLeft"] = result.getPlayerModel();
    global["legendRight"] = result.getEnemyModel();
    return binding;
}

std::vector<AnimatorRewardsOverlay::Reward> Result::getRewards(const OverlayEvent&) {
    return rewardsOf(model::Combat::instance().getCombatResult());
}

// Null until the animator exists, and also when "xpBar" is missing or of another type;
// afterAnimator then leaves the bar alone.
std::shared_ptr<element::account::WithXp> Result::getXpBar() const {
    return animator ? std::dynamic_pointer_cast<element::account::WithXp>(animator->getDisplayObject("xpBar")) : nullptr;
}

// The bar starts where the character stood before its last level or XP change (the combat's XP)
// and counts up to where it stands now.
void Result::afterAnimator(const OverlayEvent&) {
    auto bar = getXpBar();
    auto app = core::gameApplication();
    auto character = app ? app->getModel<model::Character>("character") : nullptr;
    if (!bar || !character) return;
    const double level = character->level.get(), xp = character->xp.get(), xpMax = character->xpMax.get();
    // When no earlier standing is recorded, the current figures take its place with a gain of 0,
    // so the bar starts where it ends.
    const auto before = character->levelXpBeforeUpdate.value_or(model::Character::LevelXp{level, xpMax, xp, 0});
    bar->setLevelXp(before.level, before.xp, before.xpMax);
    bar->animateGain(level, xp, xpMax, before.xpGained);
}

void Result::beforeHide(const OverlayEvent& event) {
    AnimatorRewardsOverlay::beforeHide(event);
    // From here on the result is gone for every reader of the shared model, so nothing may read it
    // later in the hide.
    model::Combat::instance().clear();
}

}  // namespace game::view::overlay::combat
