/*
 * Builds rows of navigation buttons from JSON params and places them along the bottom edge of the
 * display. init() compares the params with the last ones, throws the old groups away if they
 * differ, and has buildGroup() create each button by its class name. The left and right groups are
 * placed before the centre one, whose position depends on them.
 */
#include "game/view/component/city/MainNavi.h"

#include "core/ClassRegistry.h"
#include "core/helper/stringHelper.h"
#include "platform/display/Display.h"

namespace game::view::component::city {

ORV_REGISTER_CLASS("game.view.component.city.MainNavi", platform::DisplayObject, [] { return MainNavi::create(); });

bool MainNavi::isEqual(const nlohmann::json& params) const { return lastParams && *lastParams == params; }

// The class name is the package plus the name with a capital first letter, so "shop" gives
// "game.view.element.button.navigation.Shop". A button without an entry in arguments gets a null
// JSON value. Entries that aren't strings are skipped and don't count as the first, which is added
// with 0 instead of 10. A name used twice leaves its last button in the map.
std::shared_ptr<core::widget::Group> MainNavi::buildGroup(const nlohmann::json& names, const nlohmann::json& arguments) {
    auto group = core::widget::Group::create("horizontal");
    bool first = true;
    for (const auto& entry : names) {
        if (!entry.is_string()) continue;
        const std::string name = entry.get<std::string>();
        const std::string cls = BUTTON_PACKAGE + core::helper::stringHelper::firstCharacterToUpper(name);
        nlohmann::json argument = arguments.is_object() && arguments.contains(name) ? arguments[name] : nlohmann::json();
        auto button = core::ClassRegistry::instance().build<platform::DisplayObject>(cls, argument);
        group->add(button, first ? 0 : 10);
        first = false;
        buttons[name] = button;
    }
    insert(group);
    return group;
}

void MainNavi::init(const nlohmann::json& given) {
    if (isEqual(given)) return;
    const nlohmann::json params = given.is_object() ? given : nlohmann::json::object();
    // The params are kept as given, not in their normalised form, because isEqual() compares
    // against the raw value of the next call.
    lastParams = given;
    for (auto* g : {&left, &center, &right}) {
        if (*g) (*g)->removeSelf();
        *g = nullptr;
    }
    buttons.clear();
    if (params.contains("isVisible") && params["isVisible"] == false) isVisible = false;

    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    const nlohmann::json arguments = params.value("params", nlohmann::json::object());
    if (params.contains("left") && params["left"].is_array()) {
        left = buildGroup(params["left"], arguments);
        left->x = 0;
        left->y = h - left->contentHeight();
    }
    if (params.contains("right") && params["right"].is_array()) {
        right = buildGroup(params["right"], arguments);
        right->x = w - 10 - right->contentWidth();
        right->y = h - right->contentHeight();
    }
    if (params.contains("center") && params["center"].is_array()) {
        center = buildGroup(params["center"], arguments);
        // The centre group sits midway between the inner edges of its neighbours, less 85; a
        // missing neighbour counts as the display edge. With l = 200, r = 790 and a width of 300,
        // x is (990 - 300) / 2 - 85 = 260.
        const double l = left ? left->x + left->contentWidth() : 0;
        const double r = right ? right->x : w;
        center->x = (l + r - center->contentWidth()) / 2 - 85;
        center->y = h - 6 - center->contentHeight();
    }
}

}  // namespace game::view::component::city
