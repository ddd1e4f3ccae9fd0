/*
 * Covers the stage in opaque black and fades a message box in and out above it. create() builds
 * the screen with the box still hidden; show() and hide() then run timed steps, each started from
 * the completion callback of the one before. The steps hold the screen weakly and share one tag,
 * so removing the screen cancels what is pending and the caller's callback does not run.
 */
#include "lobby/view/component/Reloading.h"

#include "core/ClassRegistry.h"
#include "core/TaggedTimer.h"
#include "core/widget/Text.h"
#include "core/helper.h"
#include "lobby/Application.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace lobby::view::component {
namespace {
constexpr const char* REPEAT_BOX = "game.view.element.box.RepeatBox";
}  // namespace

std::shared_ptr<Reloading> Reloading::create() {
    auto screen = platform::makeDisplayObject<Reloading>();
    screen->build();
    screen->toFront();
    return screen;
}

void Reloading::build() {
    // Set before an animation can start, since show(), hide() and onRemove() all use it to mark or
    // find this screen's transitions and timer.
    tag_ = core::helper::generateId();
    const auto& display = platform::Display::current();
    const double w = display.contentWidth();
    const double h = display.contentHeight();

    auto blocker = platform::Rect::create(w, h);
    blocker->setFillColor(0, 0, 0, 1);
    // Returning true marks the event as handled, which keeps it from the objects under the screen.
    blocker->addEventListener("touch", [](const platform::DisplayEvent&) { return true; });
    blocker->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    insert(blocker);

    // Box and text share this group, so one alpha fades both while the black stays opaque. It
    // starts at 0, so only black shows until show() runs.
    content_ = platform::Group::create();
    content_->alpha = 0;
    insert(content_);

    const double boxX = (w - BOX_WIDTH) / 2;
    const double boxY = (h - BOX_HEIGHT) / 2;
    // The papyrus box of the UI kit where the game's elements are linked in, else a plain one.
    auto& registry = core::ClassRegistry::instance();
    platform::DisplayObjectPtr box;
    if (registry.canBuild<platform::DisplayObject, nlohmann::json>(REPEAT_BOX)) {
        box = registry.build<platform::DisplayObject>(REPEAT_BOX, nlohmann::json{{"width", BOX_WIDTH}, {"height", BOX_HEIGHT}});
    } else {
        auto plain = platform::Rect::create(BOX_WIDTH, BOX_HEIGHT, 12);
        plain->setFillColor(0.93f, 0.86f, 0.70f, 1);
        box = plain;
    }
    box->x = boxX;
    box->y = boxY;
    content_->insert(box);

    core::widget::TextOptions options;
    options.width = BOX_WIDTH;
    options.height = BOX_HEIGHT;
    options.fontColor = "darkGrey";
    options.fontSize = "header1";
    options.horizontalAlign = "center";
    options.verticalAlign = "center";
    // The text has the size and origin of the box, so centring it in its own area centres it in
    // the box.
    auto text = core::widget::Text::create(Application::translate("global", "reloading"), options);
    text->x = boxX;
    text->y = boxY;
    content_->insert(text);
}

// The fade takes 500 ms and the wait after it 1000 ms, so onComplete runs about 1500 ms after the
// call. It may be empty.
void Reloading::show(std::function<void()> onComplete) {
    std::weak_ptr<Reloading> weak = std::static_pointer_cast<Reloading>(shared_from_this());
    platform::TransitionParams fade;
    fade.properties = {{"alpha", 1}};
    fade.time = SHOW_FADE_MS;
    fade.tag = tag_;
    fade.onComplete = [weak, onComplete] {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        core::timer().performWithDelay(
            SHOW_WAIT_MS,
            [weak, onComplete](const platform::TimerEvent&) {
                auto screen = weak.lock();
                if (screen && screen->isValid() && onComplete) onComplete();
            },
            self->tag_);
    };
    platform::Runtime::current().transitions().to(content_, std::move(fade));
}

// First the box fades for 300 ms, then the whole screen with its black area for another 300 ms, so
// onComplete runs after about 600 ms. A screen already removed returns at once without calling it.
// Removing the screen is left to the caller.
void Reloading::hide(std::function<void()> onComplete) {
    if (isRemoved()) return;
    std::weak_ptr<Reloading> weak = std::static_pointer_cast<Reloading>(shared_from_this());
    platform::TransitionParams fade;
    fade.properties = {{"alpha", 0}};
    fade.time = HIDE_FADE_MS;
    fade.tag = tag_;
    fade.onComplete = [weak, onComplete] {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        platform::TransitionParams whole;
        whole.properties = {{"alpha", 0}};
        whole.time = HIDE_FADE_MS;
        whole.tag = self->tag_;
        whole.onComplete = [weak, onComplete] {
            auto screen = weak.lock();
            if (screen && screen->isValid() && onComplete) onComplete();
        };
        platform::Runtime::current().transitions().to(self, std::move(whole));
    };
    platform::Runtime::current().transitions().to(content_, std::move(fade));
}

void Reloading::onRemove() {
    // Without a runtime there is nothing to ask for the transitions, so the cancelling is skipped.
    if (platform::Runtime::exists()) {
        platform::Runtime::current().transitions().cancelTag(tag_);
        core::timer().cancel(tag_);
    }
    Group::onRemove();
}

}  // namespace lobby::view::component
