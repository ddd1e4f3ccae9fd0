#pragma once
// The name part of the big card front.
#include <memory>
#include <optional>

#include "core/widget/Number.h"
#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::big::front {

class Name : public SnapshotOrGroup {
public:
    static std::shared_ptr<Name> create(const std::string& text);
    std::shared_ptr<core::widget::Text> text;
    const char* typeName() const override { return "card.big.front.Name"; }
};

}  // namespace game::view::element::card::big::front
