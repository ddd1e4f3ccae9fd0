#pragma once
// The damage part of the big card front.
#include <memory>
#include <optional>

#include "core/widget/Number.h"
#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::big::front {

class Damage : public SnapshotOrGroup {
public:
    static std::shared_ptr<Damage> create(std::optional<double> value, bool isSnapshot);
    std::shared_ptr<core::widget::Text> text;
    const char* typeName() const override { return "card.big.front.Damage"; }
};

}  // namespace game::view::element::card::big::front
