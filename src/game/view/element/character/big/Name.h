/*
 * A group with a background picture and the hero's name centred on it; create throws without a
 * hero and sets the text once.
 */
#pragma once
// The hero's name plate (433 x 70).
#include <memory>

#include "core/widget/Text.h"
#include "game/model/Hero.h"
#include "platform/display/Group.h"

namespace game::view::element::character::big {

class Name : public platform::Group {
public:
    static constexpr double WIDTH = 433, HEIGHT = 70;
    static std::shared_ptr<Name> create(const std::shared_ptr<model::Hero>& model);
    std::shared_ptr<core::widget::Text> text;
    const char* typeName() const override { return "character.big.Name"; }
};

}  // namespace game::view::element::character::big
