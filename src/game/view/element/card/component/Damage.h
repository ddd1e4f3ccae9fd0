/*
 * Damage variant of AbstractValue that adds a 53 by 55 size, a factory and a type name.
 */
#pragma once
// The damage badge of compact cards.
#include "game/view/element/card/component/AbstractValue.h"

namespace game::view::element::card::component {

class Damage : public AbstractValue {
public:
    static constexpr double WIDTH = 53, HEIGHT = 55;
    static std::shared_ptr<Damage> create(std::optional<double> value, std::optional<std::string> fontColor = std::nullopt,
                                      bool snapshot = false);
    // Only stores the options through the base class; create() calls build() afterwards.
    explicit Damage(AbstractValueOptions options) : AbstractValue(std::move(options)) {}
    const char* typeName() const override { return "card.component.Damage"; }
};

}  // namespace game::view::element::card::component
