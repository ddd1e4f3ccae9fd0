#pragma once
// Round button on the "round" sheet: "<type>/<state>", with an optional number label of 54 x 54
// at its origin (at (1, 1) while pressed).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Number.h"
#include "game/view/element/button/Abstract.h"

namespace game::view::element::button {

struct RoundOptions {
    std::optional<std::string> type{};  // "mana" by default
    std::optional<std::string> text{};  // none: no label
    std::function<void()> onPress{};
};

class Round : public Abstract {
public:
    static constexpr double LABEL_SIZE = 54;

    static std::shared_ptr<Round> create(RoundOptions options = {});
    explicit Round(RoundOptions options);

    std::string roundType;

    // Replaces the number label.
    void setText(const std::string& text);
    const std::shared_ptr<core::widget::Number>& getLabel() const { return label_; }

    const char* typeName() const override { return "game.view.element.button.Round"; }

protected:
    std::string getImageName(const std::string& state) override { return roundType + "/" + state; }
    void onStateChange(const std::string& state) override;

private:
    void placeLabel();

    std::optional<std::string> initialText_{};
    std::shared_ptr<core::widget::Number> label_;
    std::string state_ = "active";
};

}  // namespace game::view::element::button
