#pragma once
// The card-sized hero tile: card background, compact portrait and the legend frame.
#include <memory>
#include <string>

#include "game/model/Hero.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::character {

class Compact : public platform::Group {
public:
    static std::shared_ptr<Compact> create(const std::string& type, const std::shared_ptr<model::Hero>& model);
    std::shared_ptr<platform::Image> portrait;
    const char* typeName() const override { return "character.Compact"; }
};

}  // namespace game::view::element::character
