#pragma once
// The bottom corner navigation carried across scenes: up to three horizontal groups of navigation
// buttons (left, centre, right) built by name. A later init with equal params keeps the buttons.
//
// Params: left, center, right (lists of button names), params (button name to its constructor
// argument), isVisible (false hides the element for good).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/layer/Layer.h"
#include "core/widget/Group.h"
#include "platform/display/Group.h"

namespace game::view::component::city {

class MainNavi : public platform::Group, public core::application::layer::ViewElement {
public:
    static constexpr const char* BUTTON_PACKAGE = "game.view.element.button.navigation.";
    static std::shared_ptr<MainNavi> create() { return platform::makeDisplayObject<MainNavi>(); }

    void init(const nlohmann::json& params) override;
    bool isEqual(const nlohmann::json& params) const override;

    std::map<std::string, platform::DisplayObjectPtr> buttons;
    const char* typeName() const override { return "game.view.component.city.MainNavi"; }

private:
    std::shared_ptr<core::widget::Group> buildGroup(const nlohmann::json& names, const nlohmann::json& arguments);
    std::optional<nlohmann::json> lastParams;
    std::shared_ptr<core::widget::Group> left, center, right;
};

}  // namespace game::view::component::city
