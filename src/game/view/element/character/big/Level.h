/*
 * A group with a background picture and a number over it; create reads the level once and shows 0
 * if the hero has none.
 */
#pragma once
// The hero's level badge (57 x 46).
#include <memory>

#include "core/widget/Number.h"
#include "game/model/Hero.h"
#include "platform/display/Group.h"

namespace game::view::element::character::big {

class Level : public platform::Group {
public:
    static std::shared_ptr<Level> create(const std::shared_ptr<model::Hero>& model);
    std::shared_ptr<core::widget::Number> text;
    const char* typeName() const override { return "character.big.Level"; }
};

}  // namespace game::view::element::character::big
