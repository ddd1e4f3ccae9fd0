#pragma once
// A spell tile: the icon without mana badge or tooltip, the spell's name beside it and its
// description below, in white.
#include <memory>

#include "core/widget/Text.h"
#include "game/model/hero/Spell.h"
#include "game/view/element/spell/Icon.h"
#include "platform/display/Group.h"

namespace game::view::element::spell {

class Simple : public platform::Group {
public:
    static std::shared_ptr<Simple> create(std::shared_ptr<model::hero::Spell> model);
    std::shared_ptr<Icon> icon;
    std::shared_ptr<core::widget::Text> name, description;
    const char* typeName() const override { return "spell.Simple"; }
};

}  // namespace game::view::element::spell
