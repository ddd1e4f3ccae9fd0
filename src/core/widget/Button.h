#pragma once
// A pressable group: touch focus while a finger that began on it is down, a 400 ms press lock, a
// deactivated look at alpha 0.7, and the state hook through which subclasses draw themselves.
// States passed to onStateChange: "active", "pressed", "inactive", "on", "off".
#include <functional>
#include <memory>
#include <string>

#include "platform/display/Group.h"

namespace core::widget {

class Button : public platform::Group {
public:
    static constexpr double PRESS_LOCK_MS = 400;
    static constexpr double DEACTIVATED_ALPHA = 0.7;

    static std::shared_ptr<Button> create(std::function<void()> onPress = {});

    // Listening starts in create(); subclasses' create() call build().
    explicit Button(std::function<void()> onPress = {});

    std::function<void()> onPress;

    bool isActive() const { return !disabled; }
    void deactivate();
    void activate();
    void setState(const std::string& state);
    // Runs onPress when the lock has run out and the button is not disabled, and starts the lock.
    void triggerPressEvent();

    const char* typeName() const override { return "core.widget.Button"; }

protected:
    // Starts listening to touches and taps on the button itself.
    void build();

    virtual void onStateChange(const std::string& state) { (void)state; }
    virtual void onDeactivate() {}
    virtual void onActivate() {}

    bool disabled = false;
    double pressDelay = 0;  // runtime ms before which nothing is accepted
    bool isFocus = false;
    double border = 0;

private:
    bool onTouch(const platform::DisplayEvent& event);
    bool isInside(double x, double y) const;
};

}  // namespace core::widget
