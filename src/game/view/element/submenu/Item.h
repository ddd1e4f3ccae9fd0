#pragma once
// One entry of a drop-up menu: the menu's picture for its state with a centred text over it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/widget/Text.h"
#include "platform/display/Group.h"

namespace game::view::element {
class Submenu;
}

namespace game::view::element::submenu {

struct ItemOptions {
    std::string text;
    std::map<std::string, std::string> color;  // per state: "active", "pressed", "inactive"
    std::function<void()> onPress;
    nlohmann::json extra = nlohmann::json::object();  // keys the menu's getMenuItem reads
};

class Item : public platform::Group {
public:
    static std::shared_ptr<Item> create(Submenu& menu, ItemOptions options);

    std::string state;
    ItemOptions options;
    void setState(const std::string& newState);
    void onPress() {
        if (options.onPress) options.onPress();
    }
    const char* typeName() const override { return "game.view.element.submenu.Item"; }

private:
    Submenu* menu = nullptr;
    platform::DisplayObjectPtr image;
    std::shared_ptr<core::widget::Text> label;
};

}  // namespace game::view::element::submenu
