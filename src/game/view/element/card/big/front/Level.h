#pragma once
// The level part of the big card front.
#include <memory>
#include <optional>

#include "core/widget/Number.h"
#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::big::front {

class Level : public SnapshotOrGroup {
public:
    static std::shared_ptr<Level> create(std::optional<double> level);
    std::shared_ptr<core::widget::Text> text;
    const char* typeName() const override { return "card.big.front.Level"; }
};

}  // namespace game::view::element::card::big::front
