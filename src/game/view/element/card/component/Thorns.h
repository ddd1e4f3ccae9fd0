/*
 * Thorns variant of AbstractValue that adds a 58 by 58 size, a factory and a type name.
 */
#pragma once
// The thorns badge of compact cards.
#include "game/view/element/card/component/AbstractValue.h"

namespace game::view::element::card::component {

class Thorns : public AbstractValue {
public:
    static constexpr double WIDTH = 58, HEIGHT = 58;
    // The value has no default, so a caller without a number must pass std::nullopt explicitly.
    static std::shared_ptr<Thorns> create(std::optional<double> value, std::optional<std::string> fontColor = std::nullopt,
                                      bool snapshot = false);
    explicit Thorns(AbstractValueOptions options) : AbstractValue(std::move(options)) {}
    const char* typeName() const override { return "card.component.Thorns"; }
};

}  // namespace game::view::element::card::component
