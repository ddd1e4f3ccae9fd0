#pragma once
// Arrow button on the "arrow" sheet: "<direction>/<color>/<state>", and "<direction>/inactive"
// while deactivated.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/view/element/button/Abstract.h"

namespace game::view::element::button {

struct ArrowOptions {
    std::optional<std::string> color{};      // "green" by default; "blue", "red"
    std::optional<std::string> direction{};  // "left" by default; "right"
    std::function<void()> onPress{};
};

class Arrow : public Abstract {
public:
    static std::shared_ptr<Arrow> create(ArrowOptions options = {});
    explicit Arrow(ArrowOptions options);

    std::string color, direction;

    const char* typeName() const override { return "game.view.element.button.Arrow"; }

protected:
    std::string getImageName(const std::string& state) override;
    void onDeactivate() override { setState("inactive"); }
    void onActivate() override { setState("active"); }
};

}  // namespace game::view::element::button
