#pragma once
// One card ability as an image: "game/assets/img/ui/card/<cardType>/<ability>[_inactive].png",
// 81 x 81 for the card type "big" and 34 x 34 for any other.
#include <memory>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::card::component {

class AbilityIcon : public platform::Group {
public:
    static std::shared_ptr<AbilityIcon> create(const std::string& abilityName, const std::string& cardType = "compact",
                                               bool inactiveState = false);
    AbilityIcon() = default;

    std::shared_ptr<platform::Image> image;
    const char* typeName() const override { return "card.component.AbilityIcon"; }
};

}  // namespace game::view::element::card::component
