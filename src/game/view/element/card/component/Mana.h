/*
 * Mana variant of AbstractValue that adds a 49 by 49 size, a factory and a type name.
 */
#pragma once
// The mana badge of compact cards.
#include "game/view/element/card/component/AbstractValue.h"

namespace game::view::element::card::component {

class Mana : public AbstractValue {
public:
    static constexpr double WIDTH = 49, HEIGHT = 49;
    // The value has no default, so a caller without a number must pass std::nullopt explicitly.
    static std::shared_ptr<Mana> create(std::optional<double> value, std::optional<std::string> fontColor = std::nullopt,
                                      bool snapshot = false);
    explicit Mana(AbstractValueOptions options) : AbstractValue(std::move(options)) {}
    const char* typeName() const override { return "card.component.Mana"; }
};

}  // namespace game::view::element::card::component
