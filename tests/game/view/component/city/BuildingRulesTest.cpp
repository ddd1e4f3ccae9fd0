// Whether a city building can be upgraded and the reason that locks it, over the devserver's city
// with one thing changed per case.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "game/model/Character.h"
#include "game/model/City.h"
#include "game/model/inventory/Resources.h"
#include "game/model/Translate.h"
#include "game/view/component/city/map/buildings/Rules.h"
#include "platform/runtime/Runtime.h"

namespace {

using nlohmann::json;
namespace rules = game::view::component::city::map::buildings;

// Holds one row of a table test on the upgrade rules for city buildings. Each row changes a fresh
// copy of the devserver's seed, from which the city, the purse and the character are then built.
// The rules get pointers to these three models and are asked twice, once whether the upgrade is
// possible and once for the reason that locks it.
struct Case {
    const char* name;
    std::function<void(json& city, json& resources, double& characterLevel)> change;
    int buildingId;
    bool canUpgrade;
    // Independent of canUpgrade: while another upgrade runs, the building counts as upgradable and
    // still has a reason.
    std::optional<std::string> reason;  // translation key in "building"
    // Values for the placeholders of the translated text. They are strings, such as "4", and null
    // when the text takes none.
    json reasonParams = nullptr;
};

TEST(BuildingRules, CanUpgradeAndTheFirstLockReasonFollowTheCityThePurseAndTheCharacter) {
    // Declared first, so it outlives the models and their cooldowns, and on a manual clock that
    // stands still during the cases.
    platform::Runtime runtime{platform::RuntimeOptions{.manualClock = true}};
    // The building ids are object keys in the JSON, so the number is turned into text first.
    auto setLevel = [](json& city, int id, int level) { city["info"][std::to_string(id)]["current"]["level"] = level; };
    const std::vector<Case> cases = {
        {"the seeded palace", [](json&, json&, double&) {}, 1, true, std::nullopt},
        {"the seeded shrine", [](json&, json&, double&) {}, 2, true, std::nullopt},
        {"a shrine needing a higher palace", [](json&, json&, double&) {}, 3, false, "palaceNeeded", {{"level", "4"}}},
        {"at the highest level", [](json& c, json&, double&) { c["info"]["2"].erase("next"); }, 2, false, "maxBuildingLevel"},
        {"an upgrade runs elsewhere", [](json& c, json&, double&) { c["progress"] = {{"id", 4}, {"duration", 50}}; }, 2, true,
         "upgradeInProgress"},
        {"too little gold", [](json&, json& r, double&) { r["resources"]["gold"] = 10; }, 2, false, "goldNeeded"},
        {"the palace above the character", [](json&, json&, double& level) { level = 5; }, 1, false, "characterNeeded", {{"level", "6"}}},
        {"a shrine below the palace", [&](json& c, json&, double&) { setLevel(c, 4, 2); }, 1, false, "shrineNeeded", {{"level", "3"}}},
        {"a shrine ignores the character", [](json&, json&, double& level) { level = 1; }, 2, true, std::nullopt},
        {"the palace first needs the gold", [&](json& c, json& r, double&) {
             // A shrine at level 2 alone gives "shrineNeeded". With just 10 gold as well, the
             // expected "goldNeeded" fixes the order: gold is checked before the shrines.
             setLevel(c, 4, 2);
             r["resources"]["gold"] = 10;
         }, 1, false, "goldNeeded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew per case, so one row's change cannot reach the next.
        json snapshot = devserver::GameWorld::seedSnapshot();
        double characterLevel = snapshot["character"]["levelCurrent"].get<double>();
        // Has to run before the models are initialised, as they are filled from the snapshot
        // below.
        c.change(snapshot["buildings"], snapshot["resources"], characterLevel);
        game::model::City city;
        city.init(snapshot["buildings"]);
        game::model::inventory::Resources purse;
        purse.init(snapshot["resources"]);
        game::model::Character character;
        character.level.set(characterLevel);
        const rules::RuleModels models{&city, &purse, &character};
        const auto& building = *city.getBuilding(c.buildingId);
        EXPECT_EQ(rules::canUpgrade(building, models), c.canUpgrade);
        const auto reason = rules::lockedReason(building, models);
        // Compares the finished text, so both the key and its parameters have to match.
        if (c.reason) EXPECT_EQ(reason, game::model::translate("building", *c.reason, c.reasonParams));
        else EXPECT_EQ(reason, std::nullopt);
        // Stops the cooldowns before this case's city goes out of scope, so that none is left
        // running into the next case.
        for (auto& [id, b] : city.buildings) b->cooldown.stop();
    }
}

}  // namespace
