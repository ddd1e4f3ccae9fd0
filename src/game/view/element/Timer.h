#pragma once
// A countdown display: it shows the seconds its owner (or its observable) gives it as hh:mm:ss, or
// mm:ss with hideHours; negative values show as 0. It counts nothing itself.
#include <memory>
#include <optional>
#include <string>

#include "core/Observable.h"
#include "core/widget/Number.h"
#include "platform/display/Group.h"

namespace game::view::element {

struct TimerOptions {
    bool hideHours = false;
    std::string fontColor = "000000";
    bool hideBackground = false;
    platform::DisplayObjectPtr icon{};
    // Followed from construction until removal or until the observable is gone.
    core::Observable<double>* observable = nullptr;
    std::string horizontalAlign = "center";
};

class Timer : public platform::Group {
public:
    static constexpr double TEXT_WIDTH = 100, TEXT_HEIGHT = 30;
    static std::shared_ptr<Timer> create(TimerOptions options = {});

    void update(double newDuration);
    std::string getText() const { return timeText ? timeText->text : ""; }
    const std::shared_ptr<core::widget::Number>& getTimeText() const { return timeText; }
    const char* typeName() const override { return "game.view.element.Timer"; }

protected:
    void onRemove() override;

private:
    TimerOptions options;
    std::shared_ptr<core::widget::Number> timeText;
    double iconWidth = 0;
    bool removed = false;
    core::WeakObservable<core::Observable<double>> followed;
};

}  // namespace game::view::element
