#pragma once
// Alerts with a title, a message and buttons, drawn on the display as a modal group on top of
// the stage: a dimmed backdrop that takes every touch, a box, and one button per label. They
// never wait: show() returns at once and a button's tap closes the alert and calls back with the
// button's index (from 1).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Group.h"
#include "platform/runtime/Runtime.h"

namespace platform {

struct AlertEvent {
    std::uint64_t alert = 0;
    int index = 0;  // the pressed button, from 1
};

class Alerts {
public:
    using AlertId = std::uint64_t;
    using Callback = std::function<void(const AlertEvent&)>;

    Alerts(Display& display, Runtime& runtime);
    ~Alerts();
    Alerts(const Alerts&) = delete;
    Alerts& operator=(const Alerts&) = delete;

    // Opens an alert above everything on the stage (and above earlier alerts). Without labels it
    // gets one "OK" button.
    AlertId show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                 Callback onComplete = {});
    // As if button `index` (from 1) of that alert were tapped. False when there is no such alert
    // or button.
    bool press(AlertId id, int index);
    // Closes without calling back.
    bool close(AlertId id);

    std::optional<AlertId> top() const;
    std::size_t openCount() const { return open_.size(); }
    // The drawn group of an open alert, null otherwise.
    std::shared_ptr<Group> view(AlertId id) const;
    std::vector<std::string> buttons(AlertId id) const;

private:
    struct Open {
        AlertId id;
        std::shared_ptr<Group> view;
        std::vector<std::string> buttons;
        Callback onComplete;
    };
    void keepOnTop();

    Display& display_;
    Runtime& runtime_;
    std::vector<Open> open_;  // oldest first
    AlertId nextId_ = 1;
    Runtime::HookId hook_ = 0;
};

}  // namespace platform
