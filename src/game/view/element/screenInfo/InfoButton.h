#pragma once
// The screen-help button carried across scenes: an "info" icon button that builds the help class
// named by `overlayClass`. Its alpha and position come from the first init only.
#include <memory>
#include <optional>
#include <string>

#include "core/application/layer/Layer.h"
#include "game/view/element/button/Icon.h"
#include "platform/display/Group.h"

namespace game::view::element::screenInfo {

class InfoButton : public platform::Group, public core::application::layer::ViewElement {
public:
    static std::shared_ptr<InfoButton> create() { return platform::makeDisplayObject<InfoButton>(); }

    // params: overlayClass (module path of the help class), alpha (1), x (content width - button
    // width - 70), y (10).
    void init(const nlohmann::json& params) override;
    bool isEqual(const nlohmann::json& params) const override;

    void activate();
    void deactivate();
    std::pair<double, double> getInfoButtonPosition() const;
    void setInfoButtonPosition(std::optional<double> x, std::optional<double> y);
    const std::shared_ptr<button::Icon>& getButton() const { return infoButton; }
    const nlohmann::json& getParams() const { return infoParams; }
    const char* typeName() const override { return "game.view.element.screenInfo.InfoButton"; }

private:
    void openHelp() const;
    std::shared_ptr<button::Icon> infoButton;
    nlohmann::json infoParams = nlohmann::json::object();
};

}  // namespace game::view::element::screenInfo
