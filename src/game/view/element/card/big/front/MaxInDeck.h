#pragma once
// The max-in-deck part of the big card front.
#include <memory>
#include <optional>

#include "core/widget/Number.h"
#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::big::front {

class MaxInDeck : public SnapshotOrGroup {
public:
    static std::shared_ptr<MaxInDeck> create(std::optional<double> value);
    std::shared_ptr<core::widget::Text> text;
    const char* typeName() const override { return "card.big.front.MaxInDeck"; }
};

}  // namespace game::view::element::card::big::front
