/*
 * Answers two questions from the same models: canUpgrade gives a plain yes or no, lockedReason the
 * first obstacle as text. Small helpers turn a missing model, building or field into a level,
 * amount or requirement of 0, so the rules can compare plain numbers. The two do not check the
 * same things: a running upgrade counts in lockedReason but not in canUpgrade, which in turn looks
 * at each kind of cost and not at gold alone.
 */
#include "game/view/component/city/map/buildings/Rules.h"

#include "core/Application.h"
#include "core/helper/stringHelper.h"
#include "game/model/Character.h"
#include "game/model/City.h"
#include "game/model/Inventory.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"

namespace game::view::component::city::map::buildings {

namespace {

// A missing block or key reads as 0, which a level of 0 already meets, so an absent requirement
// does not lock.
double required(const nlohmann::json& next, const char* key) {
    const nlohmann::json req = next.is_object() ? next.value("required", nlohmann::json()) : nlohmann::json();
    return model::numberField(req, key).value_or(0);
}

// Building 1 is the palace; without it the level is 0, which fails a requirement of 1 or more.
double palaceLevel(const RuleModels& m) {
    auto palace = m.city ? m.city->getBuilding(1) : nullptr;
    return palace ? palace->getCurrentLevel() : 0;
}

double owned(const RuleModels& m, const std::string& kind) {
    const auto* amount = m.resources ? m.resources->get(kind) : nullptr;
    return amount ? amount->get() : 0;
}

double characterLevel(const RuleModels& m) { return m.character ? m.character->level.get() : 0; }

// The lowest level among the shrines (ids 2 to the number of buildings); none without shrines.
std::optional<double> lowestShrineLevel(const RuleModels& m) {
    if (!m.city) return std::nullopt;
    std::optional<double> lowest;
    for (const auto& [id, building] : m.city->buildings)
        if (id > 1 && (!lowest || building->getCurrentLevel() < *lowest)) lowest = building->getCurrentLevel();
    return lowest;
}

}  // namespace

RuleModels gameRuleModels() {
    RuleModels m;
    auto game = core::gameApplication();
    if (!game) return m;
    // The struct holds bare pointers and keeps nothing alive, so it must not outlast the
    // application's models.
    m.city = game->getModel<model::City>("city").get();
    auto inventory = game->getModel<model::Inventory>("inventory");
    m.resources = inventory ? inventory->resources.get() : nullptr;
    m.character = game->getModel<model::Character>("character").get();
    return m;
}

bool canUpgrade(const model::city::buildings::Abstract& building, const RuleModels& m) {
    const auto& next = building.next.get();
    if (!next) return false;
    // A kind the purse does not hold counts as 0 owned, and a cost that is not a number counts as
    // 0 to pay.
    if (next->contains("costs") && (*next)["costs"].is_object())
        for (const auto& [kind, cost] : (*next)["costs"].items())
            if (owned(m, kind) < model::toNumber(cost).value_or(0)) return false;
    if (characterLevel(m) < required(*next, "characterLevel")) return false;
    if (!building.isShrine()) {
        const auto lowest = lowestShrineLevel(m);
        // The palace waits for its shrines: at level 3 with shrines at 3, 4 and 2 the answer is
        // no, and it turns to yes once the last one reaches 3.
        return !lowest || *lowest >= building.getCurrentLevel();
    }
    return palaceLevel(m) >= required(*next, "mainBuildingLevel");
}

std::optional<std::string> lockedReason(const model::city::buildings::Abstract& building, const RuleModels& m) {
    const auto& next = building.next.get();
    if (!next) return model::translate("building", "maxBuildingLevel");
    // When several locks apply, the order of the checks from here on decides which text is shown.
    const double palaceNeeded = required(*next, "mainBuildingLevel");
    if (palaceNeeded > palaceLevel(m))
        return model::translate("building", "palaceNeeded", {{"level", core::helper::stringHelper::numberToText(palaceNeeded)}});
    if (m.city && m.city->isUpgradeRunning()) return model::translate("building", "upgradeInProgress");
    if (building.getUpgradeCosts() > owned(m, "gold")) return model::translate("building", "goldNeeded");
    if (building.isShrine()) return std::nullopt;
    const double characterNeeded = required(*next, "characterLevel");
    if (characterLevel(m) < characterNeeded)
        return model::translate("building", "characterNeeded", {{"level", core::helper::stringHelper::numberToText(characterNeeded)}});
    const double level = building.getCurrentLevel();
    // The text names the palace's own level, the one the shrines must catch up with: palace 3 and
    // lowest shrine 2 gives 3.
    if (const auto lowest = lowestShrineLevel(m); lowest && *lowest < level)
        return model::translate("building", "shrineNeeded", {{"level", core::helper::stringHelper::numberToText(level)}});
    return std::nullopt;
}

std::string buildingName(int buildingId) {
    return model::translate("buildingName", core::helper::stringHelper::fillZero(buildingId));
}

}  // namespace game::view::component::city::map::buildings
