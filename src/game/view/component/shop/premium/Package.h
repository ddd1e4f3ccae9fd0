#pragma once
// The gem graphic of a premium package: the hexagon and the package's gem over it.
#include <memory>
#include <optional>

#include "platform/display/Group.h"

namespace game::view::component::shop::premium {

class Package : public platform::Group {
public:
    // An id that is not a whole number from 1 on shows the gem of package 1.
    static std::shared_ptr<Package> create(std::optional<double> id = std::nullopt);
    platform::DisplayObjectPtr gemImage;
    const char* typeName() const override { return "game.view.component.shop.premium.Package"; }
};

}  // namespace game::view::component::shop::premium
