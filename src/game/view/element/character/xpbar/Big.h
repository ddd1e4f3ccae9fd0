#pragma once
// The big experience bar: 446 x 40 with a fill of 430 x 25.
#include "game/view/element/character/xpbar/Abstract.h"

namespace game::view::element::character::xpbar {

class Big : public Abstract {
public:
    static std::shared_ptr<Big> create(const std::shared_ptr<model::Character>& model, bool showText);
    const char* typeName() const override { return "character.xpbar.Big"; }
};

}  // namespace game::view::element::character::xpbar
