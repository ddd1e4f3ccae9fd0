#pragma once
// The middle experience bar: 278 x 40 with a fill of the same size.
#include "game/view/element/character/xpbar/Abstract.h"

namespace game::view::element::character::xpbar {

class Middle : public Abstract {
public:
    static std::shared_ptr<Middle> create(const std::shared_ptr<model::Character>& model, bool showText);
    const char* typeName() const override { return "character.xpbar.Middle"; }
};

}  // namespace game::view::element::character::xpbar
