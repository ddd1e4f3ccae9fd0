#pragma once
// An owned card: a card with its next level, upgrade experience, steps, costs and deck limit.
#include <memory>

#include "game/model/Card.h"

namespace game::model::card {

class Inventory : public Card {
public:
    // Next levels nested deeper than this are dropped.
    static constexpr int MAX_NEXT_LEVELS = 256;

    explicit Inventory(nlohmann::json cardData);

    // The card at its next level; null at the highest level (or past MAX_NEXT_LEVELS).
    std::shared_ptr<Inventory> nextLevel;
    Value xp, xpMax, step, stepMax, upgradeCosts;
    core::Observable<double> premiumUpgradeCost{0};
    // How many copies of this card one deck may hold (0 when the record has none).
    double maxInDeck = 0;

    // floor(xp / xpMax * 100) within 0 to 100; 0 without an xpMax (or xp) or with one of 0 or less.
    int getXpPercent() const;
    // True while xpMax has a value.
    bool canUpgrade() const { return xpMax.get().has_value(); }
    // Takes the values, flags, next level and upgrade fields of a new record; the id, element,
    // data, description placeholders and skill descriptions stay as built.
    void updateValues(const nlohmann::json& cardData);
    nlohmann::json getCopyOfCurrentData() const override;

private:
    // A record without its "nextLevel", and that next level.
    struct SplitRecord {
        nlohmann::json own, next;
        static SplitRecord of(nlohmann::json record);
    };
    explicit Inventory(SplitRecord record);
    void setOwnedFrom(const nlohmann::json& record);
    // The chain of next levels, read level by level without recursion.
    void setNextLevels(nlohmann::json next);
};

}  // namespace game::model::card
