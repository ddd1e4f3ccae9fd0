/*
 * Keeps an owned card and its upgrade chain, one Inventory per level linked through nextLevel. A
 * record is first split into its own part and the nested next level; the Card base gets the first,
 * and setNextLevels turns the second into the chain. Updates reread the same fields and rebuild
 * the chain, and the copy writes the current values back into record form.
 */
#include "game/model/card/Inventory.h"

#include <algorithm>
#include <cmath>

#include "game/model/Number.h"

namespace game::model::card {

namespace {
// Moves the record's "nextLevel" out of it (null when it has none).
nlohmann::json takeNextLevel(nlohmann::json& record) {
    if (!record.is_object()) return nullptr;
    auto it = record.find("nextLevel");
    if (it == record.end()) return nullptr;
    nlohmann::json next = std::move(*it);
    record.erase(it);
    return next;
}
}  // namespace

// Delegates to the private constructor because the record must be split before the Card base is
// built.
Inventory::Inventory(nlohmann::json cardData) : Inventory(SplitRecord::of(std::move(cardData))) {}

Inventory::SplitRecord Inventory::SplitRecord::of(nlohmann::json record) {
    // Must run before the record is moved into the result, as it cuts the next level out of it.
    nlohmann::json next = takeNextLevel(record);
    return {std::move(record), std::move(next)};
}

Inventory::Inventory(SplitRecord record) : Card(std::move(record.own)) {
    // Reads `data`, since record.own has been moved into Card.
    setOwnedFrom(data);
    setNextLevels(std::move(record.next));
}

void Inventory::setNextLevels(nlohmann::json next) {
    // Each level keeps its own record only, so a chain is read in time linear in its length.
    nextLevel = nullptr;
    Inventory* tail = this;
    for (int depth = 1; next.is_object() && depth <= MAX_NEXT_LEVELS; ++depth) {
        // Taken out before the level is built, so that constructor finds nothing nested and
        // doesn't recurse. For levels 1, 2 and 3, this card gets 2 and then 2 gets 3.
        nlohmann::json further = takeNextLevel(next);
        // `next` no longer holds a next level: this reads one level only.
        auto level = std::make_shared<Inventory>(std::move(next));
        tail->nextLevel = level;
        tail = level.get();
        next = std::move(further);
    }
}

void Inventory::setOwnedFrom(const nlohmann::json& record) {
    xp.set(numberField(record, "xp"));
    xpMax.set(numberField(record, "xpMax"));
    step.set(numberField(record, "step"));
    stepMax.set(numberField(record, "stepMax"));
    maxInDeck = numberField(record, "maxInDeck").value_or(0);
    upgradeCosts.set(numberField(record, "upgradeCosts"));
    premiumUpgradeCost.set(numberField(record, "premiumUpgradeCost").value_or(0));
}

int Inventory::getXpPercent() const {
    const auto& m = xpMax.get();
    const auto& x = xp.get();
    if (!m || !x || *m <= 0) return 0;
    // 45 of 60 gives 75, 2 of 3 gives 66, and 90 of 60 is capped at 100.
    return static_cast<int>(std::clamp(std::floor(*x / *m * 100), 0.0, 100.0));
}

void Inventory::updateValues(const nlohmann::json& cardData) {
    setValuesFrom(cardData);
    setOwnedFrom(cardData);
    auto next = cardData.is_object() ? cardData.find("nextLevel") : cardData.end();
    // A record without a next level passes null, which drops the old chain.
    setNextLevels(cardData.is_object() && next != cardData.end() ? *next : nlohmann::json());
}

nlohmann::json Inventory::getCopyOfCurrentData() const {
    nlohmann::json copy = Card::getCopyOfCurrentData();
    auto write = [&copy](const char* key, const std::optional<double>& v) {
        // A value that is now absent is erased, so the one in the base copy doesn't survive.
        if (v) copy[key] = *v;
        else copy.erase(key);
    };
    write("xp", xp.get());
    write("xpMax", xpMax.get());
    write("step", step.get());
    write("stepMax", stepMax.get());
    copy["maxInDeck"] = maxInDeck;
    write("upgradeCosts", upgradeCosts.get());
    copy["premiumUpgradeCost"] = premiumUpgradeCost.get();
    if (nextLevel) copy["nextLevel"] = nextLevel->getCopyOfCurrentData();
    return copy;
}

}  // namespace game::model::card
