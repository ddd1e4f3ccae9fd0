#pragma once
// The name part of the big card front.
#include <memory>
#include <optional>

#include "core/widget/Number.h"
#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::big::front {

class Name : public SnapshotOrGroup {
public:
    static constexpr double TEXT_X = 50, TEXT_WIDTH = 240, TEXT_HEIGHT = 48;

    // The name fitted into a box of `width` points (at most the usual width).
    static std::shared_ptr<Name> create(const std::string& text, double width = TEXT_WIDTH);
    // Fits the name again into a box of `width` points from the text's left edge (at most the
    // usual width).
    void fitTo(double width);
    std::shared_ptr<core::widget::Text> text;
    const char* typeName() const override { return "card.big.front.Name"; }
};

}  // namespace game::view::element::card::big::front
