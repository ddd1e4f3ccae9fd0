#pragma once
// The mine's action-point counter: the pickaxe picture with the number of points, the time until
// the next point while one is pending, the pickaxe animation of a dig, and, at 5 points or fewer,
// the buttons that open the purchase popup "mine.BuyActionPoints".
#include <memory>
#include <optional>

#include "core/widget/Number.h"
#include "game/model/Mine.h"
#include "game/view/element/button/Icon.h"
#include "game/view/element/button/Invisible.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"

namespace game::view::component::mine {

class ActionPoints : public platform::Group {
public:
    static constexpr const char* IMAGE = "game/assets/img/ui/resource/actionpoints.png";
    static constexpr double IMAGE_WIDTH = 129, IMAGE_HEIGHT = 110;
    static constexpr int BUY_THRESHOLD = 5;
    struct ALPHA {
        static constexpr double noPointsLeft = 0.6;
        static constexpr double defaultAlpha = 1;
    };

    static std::shared_ptr<ActionPoints> create(const std::shared_ptr<model::Mine>& model);

    // Plays the pickaxe animation once.
    void startInteraction();

    platform::DisplayObjectPtr effect;
    std::shared_ptr<platform::Image> image;
    std::shared_ptr<core::widget::Number> points;
    std::shared_ptr<platform::Rect> timerBg;
    std::shared_ptr<core::widget::Number> timer;
    std::shared_ptr<element::button::Icon> buyActionPointsButton;
    std::shared_ptr<element::button::Invisible> invisibleBuyButton;
    const char* typeName() const override { return "game.view.component.mine.ActionPoints"; }

protected:
    void onRemove() override;

private:
    void onPoints(const std::optional<double>& value);
    void onSeconds(double seconds);
    void removeTimer();
    static void openPurchase();

    std::weak_ptr<model::Mine> model;
};

}  // namespace game::view::component::mine
