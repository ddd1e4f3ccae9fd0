/*
 * Armor variant of AbstractValue that adds a 48 by 50 size, a factory and a type name.
 */
#pragma once
// The armor badge of compact cards.
#include "game/view/element/card/component/AbstractValue.h"

namespace game::view::element::card::component {

class Armor : public AbstractValue {
public:
    static constexpr double WIDTH = 48, HEIGHT = 50;
    // The value has no default, so a caller without a number must pass std::nullopt explicitly.
    static std::shared_ptr<Armor> create(std::optional<double> value, std::optional<std::string> fontColor = std::nullopt,
                                      bool snapshot = false);
    explicit Armor(AbstractValueOptions options) : AbstractValue(std::move(options)) {}
    const char* typeName() const override { return "card.component.Armor"; }
};

}  // namespace game::view::element::card::component
