#pragma once
// One resource counter: the resource's icon over the left end of a bar, the amount in digits
// grouped by points, and for the premium currency a buy button. It follows an observable amount
// and counts the shown value toward each new amount in 50 ms ticks (a rise over at most 20 ticks,
// a fall over about 8).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Observable.h"
#include "core/widget/Number.h"
#include "game/view/element/button/Icon.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/runtime/Transitions.h"

namespace game::view::element {

class Resource : public platform::Group {
public:
    using Amount = core::Observable<double>;
    static constexpr double TICK_MS = 50;
    static constexpr int RISE_TICKS = 20;
    static constexpr int FALL_TICKS = 8;
    static constexpr double PULSE_MS = 100;

    // Follows `model` until the counter is removed or the model is gone; `keepAlive` may hold its owner.
    static std::shared_ptr<Resource> create(const std::string& type, Amount* model,
                                            std::function<void()> orderMoreFunc = {},
                                            std::shared_ptr<const void> keepAlive = nullptr);

    void setValue(double value);
    void setTargetValue(double value);
    void animateImpact() { pulse(1.15); }
    void animateBigImpact() { pulse(1.25); }

    const std::string& getType() const { return type; }
    std::optional<double> getShownValue() const { return shownValue; }
    double getTargetValue() const { return targetValue; }
    // The shown number's text ("" before the first value).
    std::string getShownText() const;
    bool isCounting() const { return tickTimer.has_value(); }
    const std::shared_ptr<button::Icon>& getBuyButton() const { return buyButton; }
    const char* typeName() const override { return "game.view.element.Resource"; }

protected:
    void onRemove() override;

private:
    void build(std::function<void()> orderMoreFunc);
    void tick();
    void pulse(double scale);

    std::string type;
    core::WeakObservable<Amount> model;
    std::shared_ptr<const void> keepAlive;
    std::optional<double> shownValue;
    double targetValue = 0;
    double step = 0;
    std::optional<core::TaggedTimer::TimerId> tickTimer;
    std::string timerTag;
    platform::TransitionHandle pulseTransition;
    std::optional<std::pair<double, double>> restPosition;
    bool removed = false;
    std::shared_ptr<core::widget::Number> number;
    std::shared_ptr<button::Icon> buyButton;
    double numberWidth = 103;
};

}  // namespace game::view::element
