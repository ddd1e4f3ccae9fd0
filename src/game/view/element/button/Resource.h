#pragma once
// A text button showing a resource icon and an amount (thousands separated by points) instead of
// a label.
#include <memory>
#include <optional>
#include <string>

#include "game/view/element/button/Text.h"

namespace game::view::element::button {

struct ResourceOptions : TextOptions {
    std::optional<std::string> resource{};  // a resource kind, "fire" by default
};

class Resource : public Text {
public:
    static constexpr double ICON_WIDTH = 53.2, ICON_HEIGHT = 43.4, ICON_GAP = 10;
    static constexpr const char* ICON_DIRECTORY = "game/assets/img/ui/resource/";

    static std::shared_ptr<Resource> create(ResourceOptions options = {});

    explicit Resource(ResourceOptions options);

    std::string resource;

    // Redraws amount and icon.
    void setText(const std::string& amount) override;

    const char* typeName() const override { return "game.view.element.button.Resource"; }

protected:
    platform::DisplayObjectPtr makeLabel(const std::string& amount) override;
};

}  // namespace game::view::element::button
