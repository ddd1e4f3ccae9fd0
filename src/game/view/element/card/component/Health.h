/*
 * Health variant of AbstractValue that adds a 55 by 51 size, a factory and a type name.
 */
#pragma once
// The health badge of compact cards.
#include "game/view/element/card/component/AbstractValue.h"

namespace game::view::element::card::component {

class Health : public AbstractValue {
public:
    static constexpr double WIDTH = 55, HEIGHT = 51;
    static std::shared_ptr<Health> create(std::optional<double> value, std::optional<std::string> fontColor = std::nullopt,
                                      bool snapshot = false);
    // Only stores the options through the base class; create() calls build() afterwards.
    explicit Health(AbstractValueOptions options) : AbstractValue(std::move(options)) {}
    const char* typeName() const override { return "card.component.Health"; }
};

}  // namespace game::view::element::card::component
