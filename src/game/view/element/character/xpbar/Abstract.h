#pragma once
// The player's experience bar: a background and a fill clipped to the player's percentage, with
// the label "xp / xpMax" when asked. It shows the values of its construction.
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Number.h"
#include "game/model/Character.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::character::xpbar {

struct XpBarImage {
    std::string image;
    double width = 0, height = 0;
};

struct XpBarOptions {
    std::optional<bool> showText;  // false
    std::optional<XpBarImage> bar, fill;
};

class Abstract : public platform::Group {
public:
    static std::shared_ptr<Abstract> create(const std::shared_ptr<model::Character>& model, XpBarOptions options);
    std::shared_ptr<platform::Image> bar, fill;
    std::shared_ptr<platform::Container> fillContainer;
    std::shared_ptr<core::widget::Number> label;
    const char* typeName() const override { return "character.xpbar.Abstract"; }

protected:
    void build(const std::shared_ptr<model::Character>& model, XpBarOptions options);
};

}  // namespace game::view::element::character::xpbar
