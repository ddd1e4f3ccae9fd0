#pragma once
// An amount in digits grouped by points, outlined, with the resource's icon touching it on the right.
#include <memory>
#include <string>

#include "core/widget/Number.h"
#include "core/widget/Text.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::text {

struct ResourceOptions {
    std::string fontSize = "40";
    std::string fontColor = "beige";
    std::string borderColor = "black";
    double iconWidth = 76, iconHeight = 62, iconScale = 0.8;
};

class Resource : public platform::Group {
public:
    static std::shared_ptr<Resource> create(double value, const std::string& type, ResourceOptions options = {});
    ResourceOptions options;
    std::shared_ptr<core::widget::Number> text;
    std::shared_ptr<platform::Image> icon;
    const char* typeName() const override { return "game.view.element.text.Resource"; }
};


}  // namespace game::view::element::text
