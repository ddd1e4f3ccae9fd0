#pragma once
// An invisible tap area: in every state a rectangle of width x height at alpha 0.01. It loads the
// "icon" sheet but draws none of it.
#include <functional>
#include <memory>
#include <optional>

#include "game/view/element/button/Abstract.h"

namespace game::view::element::button {

struct InvisibleOptions {
    std::optional<double> width{}, height{};  // 50 by default
    std::function<void()> onPress{};
};

class Invisible : public Abstract {
public:
    static std::shared_ptr<Invisible> create(InvisibleOptions options = {});
    explicit Invisible(InvisibleOptions options);

    double areaWidth, areaHeight;

    const char* typeName() const override { return "game.view.element.button.Invisible"; }

protected:
    void onStateChange(const std::string& state) override;
};

}  // namespace game::view::element::button
