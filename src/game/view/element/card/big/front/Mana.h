#pragma once
// The mana part of the big card front.
#include <memory>
#include <optional>

#include "core/widget/Number.h"
#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::big::front {

class Mana : public SnapshotOrGroup {
public:
    static std::shared_ptr<Mana> create(std::optional<double> value);
    std::shared_ptr<core::widget::Text> text;
    const char* typeName() const override { return "card.big.front.Mana"; }
};

}  // namespace game::view::element::card::big::front
