#pragma once
// The big hero: the big picture with the name plate over it, both centred on each other.
#include <memory>
#include <string>

#include "game/view/element/character/big/Image.h"
#include "game/view/element/character/big/Name.h"
#include "platform/display/Group.h"

namespace game::view::element::character {

class Big : public platform::Group {
public:
    static std::shared_ptr<Big> create(std::shared_ptr<model::Hero> model, const std::string& viewingDirection = "right");
    std::shared_ptr<big::Image> image;
    std::shared_ptr<big::Name> name;
    const char* typeName() const override { return "character.Big"; }
};

}  // namespace game::view::element::character
