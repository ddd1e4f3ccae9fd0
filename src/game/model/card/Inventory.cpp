#include "game/model/card/Inventory.h"

#include <cmath>

#include "game/model/Number.h"

namespace game::model::card {

Inventory::Inventory(nlohmann::json cardData) : Card(std::move(cardData)) { setOwnedFrom(data); }

void Inventory::setOwnedFrom(const nlohmann::json& record) {
    auto next = record.is_object() ? record.find("nextLevel") : record.end();
    if (record.is_object() && next != record.end() && next->is_object()) nextLevel = std::make_shared<Inventory>(*next);
    else nextLevel = nullptr;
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
    if (!m || !x || *m == 0) return 0;
    return static_cast<int>(std::floor(*x / *m * 100));
}

void Inventory::updateValues(const nlohmann::json& cardData) {
    setValuesFrom(cardData);
    setOwnedFrom(cardData);
}

nlohmann::json Inventory::getCopyOfCurrentData() const {
    nlohmann::json copy = Card::getCopyOfCurrentData();
    auto write = [&copy](const char* key, const std::optional<double>& v) {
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
    return copy;
}

}  // namespace game::model::card
