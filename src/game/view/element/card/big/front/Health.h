#pragma once
// The health part of the big card front.
#include <memory>
#include <optional>

#include "core/widget/Number.h"
#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::big::front {

class Health : public SnapshotOrGroup {
public:
    static std::shared_ptr<Health> create(std::optional<double> value);
    std::shared_ptr<core::widget::Text> text;
    const char* typeName() const override { return "card.big.front.Health"; }
};

}  // namespace game::view::element::card::big::front
