#pragma once
// An owned card: a card with its next level, upgrade experience, steps, costs and deck limit.
#include <memory>

#include "game/model/Card.h"

namespace game::model::card {

class Inventory : public Card {
public:
    explicit Inventory(nlohmann::json cardData);

    // The card at its next level; null at the highest level.
    std::shared_ptr<Inventory> nextLevel;
    Value xp, xpMax, step, stepMax, upgradeCosts;
    core::Observable<double> premiumUpgradeCost{0};
    // How many copies of this card one deck may hold (0 when the record has none).
    double maxInDeck = 0;

    // floor(xp / xpMax * 100); 0 without an xpMax (or xp).
    int getXpPercent() const;
    // True while xpMax has a value.
    bool canUpgrade() const { return xpMax.get().has_value(); }
    // Takes the values, flags, next level and upgrade fields of a new record; the id, element,
    // data, description placeholders and skill descriptions stay as built.
    void updateValues(const nlohmann::json& cardData);
    nlohmann::json getCopyOfCurrentData() const override;

private:
    void setOwnedFrom(const nlohmann::json& record);
};

}  // namespace game::model::card
