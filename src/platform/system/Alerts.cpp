/*
 * Builds modal alerts out of display groups and keeps the open ones in a list, oldest first.
 * show() measures the texts, lays out the box and its buttons and adds the entry; a tap reaches
 * press(), which takes the entry out again before calling back. A frame hook runs keepOnTop(), so
 * that alerts stay above what the program adds to the stage later.
 */
#include "platform/system/Alerts.h"

#include <algorithm>

#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

namespace platform {

namespace {

constexpr double BOX_WIDTH = 520;
constexpr double PADDING = 24;
constexpr double BUTTON_HEIGHT = 56;
constexpr double BUTTON_GAP = 12;
// Before the frame's drawing, after the frame's own listeners.
constexpr int ALERT_HOOK_ORDER = 900;

// Returning true marks the event as handled, so it does not reach what lies beneath.
bool swallow(const DisplayEvent&) { return true; }

}  // namespace

Alerts::Alerts(Display& display, Runtime& runtime) : display_(display), runtime_(runtime) {
    hook_ = runtime_.addFrameHook(ALERT_HOOK_ORDER, [this](double) { keepOnTop(); });
}

// Open alerts vanish without their callbacks; the views have to go because their tap listeners
// hold `this`.
Alerts::~Alerts() {
    runtime_.removeFrameHook(hook_);
    for (auto& a : open_) a.view->removeSelf();
}

Alerts::AlertId Alerts::show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                             Callback onComplete) {
    if (buttons.empty()) buttons.push_back("OK");
    const AlertId id = nextId_++;
    const double w = display_.contentWidth(), h = display_.contentHeight();

    auto view = Group::create();
    view->name = "alert";
    auto backdrop = Rect::create(w, h);
    backdrop->setFillColor(0, 0, 0, 0.5f);
    backdrop->isHitTestable = true;
    backdrop->addEventListener("touch", swallow);
    backdrop->addEventListener("tap", swallow);
    view->insert(backdrop);

    // A 320 wide display gives min(520, 272) = 272, so 24 stay free on either side and the texts
    // get 224.
    const double boxWidth = std::min(BOX_WIDTH, w - 2 * PADDING);
    const double inner = boxWidth - 2 * PADDING;
    auto titleText = Text::create(TextOptions{title, "", 28, inner, 0, "center"});
    auto messageText = Text::create(TextOptions{message, "", 22, inner, 0, "center"});
    const double titleH = title.empty() ? 0 : titleText->height();
    const double messageH = message.empty() ? 0 : messageText->height();
    // A title 30 high and a message 50 high give 24 + 30 + 12 + 50 + 24 + 56 + 24 = 220; without a
    // title its gap of 12 goes too.
    const double boxHeight = PADDING + titleH + (titleH > 0 ? PADDING / 2 : 0) + messageH + PADDING + BUTTON_HEIGHT + PADDING;

    auto box = Group::create();
    box->x = (w - boxWidth) / 2;
    box->y = (h - boxHeight) / 2;
    auto panel = Rect::create(boxWidth, boxHeight, 12);
    panel->setFillColor(0.95f, 0.95f, 0.95f, 1);
    panel->strokeWidth = 2;
    panel->setStrokeColor(0.3f, 0.3f, 0.3f, 1);
    box->insert(panel);
    double y = PADDING;
    if (!title.empty()) {
        titleText->x = PADDING;
        titleText->y = y;
        titleText->setFillColor(0, 0, 0, 1);
        box->insert(titleText);
        y += titleH + PADDING / 2;
    } else {
        titleText->removeSelf();
    }
    if (!message.empty()) {
        messageText->x = PADDING;
        messageText->y = y;
        messageText->setFillColor(0.15f, 0.15f, 0.15f, 1);
        box->insert(messageText);
        y += messageH;
    } else {
        messageText->removeSelf();
    }
    y += PADDING;

    const int n = static_cast<int>(buttons.size());
    // With a 520 box and two buttons this is (472 - 12) / 2 = 230; they start at 24 and 266, and
    // the second ends at 496, one padding from the edge.
    const double buttonWidth = (inner - BUTTON_GAP * (n - 1)) / n;
    for (int i = 0; i < n; ++i) {
        auto button = Group::create();
        button->name = "alertButton" + std::to_string(i + 1);
        button->x = PADDING + i * (buttonWidth + BUTTON_GAP);
        button->y = y;
        auto face = Rect::create(buttonWidth, BUTTON_HEIGHT, 8);
        face->setFillColor(0.2f, 0.45f, 0.85f, 1);
        button->insert(face);
        auto label = Text::create(TextOptions{buttons[static_cast<std::size_t>(i)], "", 22, 0, 0, "center"});
        label->anchorX = 0.5;
        label->anchorY = 0.5;
        label->x = buttonWidth / 2;
        label->y = BUTTON_HEIGHT / 2;
        button->insert(label);
        const int index = i + 1;
        face->addEventListener("touch", swallow);
        // Captures the id and not the entry, since entries move when open_ grows or shrinks; a tap
        // on an alert already closed finds nothing in press().
        face->addEventListener("tap", [this, id, index](const DisplayEvent&) {
            press(id, index);
            return true;
        });
        box->insert(button);
    }
    // The box itself takes the touches that miss the buttons.
    panel->addEventListener("touch", swallow);
    panel->addEventListener("tap", swallow);
    view->insert(box);

    display_.stage()->insert(view);
    open_.push_back(Open{id, view, std::move(buttons), std::move(onComplete)});
    return id;
}

bool Alerts::press(AlertId id, int index) {
    auto it = std::find_if(open_.begin(), open_.end(), [id](const Open& a) { return a.id == id; });
    if (it == open_.end() || index < 1 || index > static_cast<int>(it->buttons.size())) return false;
    // Moved out and erased before the call, because the callback may open or close alerts and so
    // change open_ under the iterator.
    Open a = std::move(*it);
    open_.erase(it);
    a.view->removeSelf();
    if (a.onComplete) a.onComplete(AlertEvent{id, index});
    return true;
}

bool Alerts::close(AlertId id) {
    auto it = std::find_if(open_.begin(), open_.end(), [id](const Open& a) { return a.id == id; });
    if (it == open_.end()) return false;
    auto view = it->view;
    open_.erase(it);
    view->removeSelf();
    return true;
}

std::optional<Alerts::AlertId> Alerts::top() const {
    if (open_.empty()) return std::nullopt;
    return open_.back().id;
}

std::shared_ptr<Group> Alerts::view(AlertId id) const {
    for (const auto& a : open_)
        if (a.id == id) return a.view;
    return nullptr;
}

// The labels as shown, so an alert opened without any reports "OK"; an unknown id gives an empty
// list.
std::vector<std::string> Alerts::buttons(AlertId id) const {
    for (const auto& a : open_)
        if (a.id == id) return a.buttons;
    return {};
}

void Alerts::keepOnTop() {
    // An alert whose view was removed from outside is gone, without a call back.
    std::erase_if(open_, [](const Open& a) { return a.view->isRemoved(); });
    // Whatever was put on the stage since stays below the open alerts, the newest on top.
    const auto& stage = display_.stage();
    const int n = static_cast<int>(open_.size());
    for (int i = 0; i < n; ++i) {
        auto& v = open_[static_cast<std::size_t>(i)].view;
        // Children count from 1. With 7 children and 2 alerts, places 6 and 7 must hold the older
        // and the newer one.
        if (stage->child(stage->numChildren() - n + 1 + i) != v) {
            // One misplaced view is enough to insert all of them again, oldest first, so each
            // lands above the one before. While all are in place the stage is not touched.
            for (auto& a : open_) stage->insert(a.view);
            return;
        }
    }
}

}  // namespace platform
