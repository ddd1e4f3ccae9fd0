#pragma once
// The translucent bottom strip carried across scenes: black at alpha 0.4, 104 points high, drawn at
// the first init.
#include <memory>

#include "core/application/layer/Layer.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace game::view::element {

class BottomBar : public platform::Group, public core::application::layer::ViewElement {
public:
    static constexpr double HEIGHT = 104;
    static std::shared_ptr<BottomBar> create() { return platform::makeDisplayObject<BottomBar>(); }
    void init(const nlohmann::json& params) override;
    bool isEqual(const nlohmann::json&) const override { return true; }
    std::shared_ptr<platform::Rect> barInstance;
    const char* typeName() const override { return "game.view.element.BottomBar"; }
};

}  // namespace game::view::element
