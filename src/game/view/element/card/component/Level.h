/*
 * Level variant of AbstractValue that adds a 58 by 56 size, a factory and a type name.
 */
#pragma once
// The level badge of compact cards.
#include "game/view/element/card/component/AbstractValue.h"

namespace game::view::element::card::component {

class Level : public AbstractValue {
public:
    static constexpr double WIDTH = 58, HEIGHT = 56;
    static std::shared_ptr<Level> create(std::optional<double> value, std::optional<std::string> fontColor = std::nullopt,
                                      bool snapshot = false);
    // Only stores the options through the base class; create() calls build() afterwards.
    explicit Level(AbstractValueOptions options) : AbstractValue(std::move(options)) {}
    const char* typeName() const override { return "card.component.Level"; }
};

}  // namespace game::view::element::card::component
