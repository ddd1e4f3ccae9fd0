#pragma once
// The owned cards.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "core/ObservableArray.h"
#include "core/application/Model.h"
#include "game/model/card/Inventory.h"

namespace game::model::inventory {

class Cards : public core::application::Model {
public:
    using CardPtr = std::shared_ptr<card::Inventory>;

    // The owned cards by id for many look-ups at once, as getCardById finds them; it holds the
    // list as it was when made.
    class Index {
    public:
        explicit Index(const Cards& cards);
        CardPtr find(const nlohmann::json& id) const;

    private:
        std::unordered_map<double, CardPtr> byId;
    };

    core::ObservableArray<CardPtr> list;

    // The list becomes one owned card per entry of the record's `cards`, in record order.
    void init(const nlohmann::json& record);
    // Appends a new owned card made from the record.
    CardPtr addCard(const nlohmann::json& cardData);
    // The owned card with the record's id after updateValues; for a card the player does not own, a
    // new card made from the record that is not added to the list.
    CardPtr updateCard(const nlohmann::json& cardData);
    // The card whose id equals the value converted to a number; null when none.
    CardPtr getCardById(const nlohmann::json& id) const;
    CardPtr getCardById(std::int64_t id) const;
    // The first card of the list (null without cards).
    CardPtr getDefaultInfoCard() const;
};

}  // namespace game::model::inventory
