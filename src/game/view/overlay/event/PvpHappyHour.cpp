/*
 * Announces a running event in a popup that closes on a tap anywhere or when the event ends.
 * onCreate looks up the event, lets the base class build the popup, then lays a touch area over it
 * and subscribes to the event's active flag. Both triggers lead to finish, which runs once, hides
 * the popup and then calls the opener's "onTap" callback. The event may be missing; the popup then
 * still works by tap.
 */
#include "game/view/overlay/event/PvpHappyHour.h"

#include "core/Application.h"
#include "core/AssetLoader.h"
#include "core/ClassRegistry.h"
#include "game/model/Events.h"
#include "game/model/Translate.h"
#include "game/view/overlay/general/Callback.h"
#include "lobby/Application.h"
#include "platform/display/Display.h"
#include "platform/display/Image.h"

namespace game::view::overlay::event {

ORV_REGISTER_CLASS("game.view.overlay.event.PvpHappyHour", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<PvpHappyHour>(); });

PvpHappyHour::PvpHappyHour() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.contentWidth = CONTENT_WIDTH;
    options.contentHeight = CONTENT_HEIGHT;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

std::optional<std::string> PvpHappyHour::getTitle(const nlohmann::json&) { return lobby::Application::translate("event", "happyHour_headline"); }

void PvpHappyHour::onCreate(OverlayEvent& event) {
    auto game = core::gameApplication();
    auto events = game ? game->getModel<model::Events>("events") : nullptr;
    // Params without an "event" entry select the first kind of event, while params that are no
    // object give an empty id.
    const std::string id = event.params.is_object() ? event.params.value("event", std::string(model::Events::kinds().front())) : "";
    // createContent reads happyHour for its timer, so the lookup has to come before the base class
    // call.
    happyHour = events ? events->getEvent(id) : nullptr;
    PapyrusPopup::onCreate(event);

    const auto& display = platform::Display::current();
    // Covers the whole display and is inserted last, so it lies above the popup's content. The low
    // alpha keeps it practically invisible.
    tapArea = platform::Rect::create(display.contentWidth(), display.contentHeight());
    tapArea->setFillColor(1, 1, 1, 1);
    tapArea->alpha = 0.01;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    tapHandler = std::make_unique<core::TouchHandler>(tapArea);
    tapHandler->addTouchListener("onTap", [weak](const core::TouchEvent&) {
        if (auto self = std::static_pointer_cast<PvpHappyHour>(weak.lock())) self->finish();
        return true;
    });
    // Reports the remaining touches as handled too, so they do not act on what lies beneath the
    // popup.
    tapHandler->addTouchListener("default", [](const core::TouchEvent&) { return true; });
    view->insert(tapArea);

    if (happyHour) {
        // Only the change to inactive matters. The subscription is keyed by this, which
        // stopFollowing uses to remove it.
        happyHour->active.subscribe(
            [weak](const bool& active, const bool&) {
                auto self = std::static_pointer_cast<PvpHappyHour>(weak.lock());
                if (self && !active) self->finish();
            },
            this, false);
    }
}

std::shared_ptr<platform::Group> PvpHappyHour::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = CONTENT_WIDTH;
    auto icon = core::AssetLoader::instance().newImageRect(TIMER_ICON, 22, 27);
    // The timer gets a plain pointer into the event held by happyHour, or null when there is no
    // event.
    timer = element::Timer::create(
        {.hideHours = true, .fontColor = "darkGrey", .icon = icon, .observable = happyHour ? &happyHour->durationRunning : nullptr});
    timer->x = (cw - timer->contentWidth()) / 2 + 10;
    timer->y = -5;
    group->insert(timer);

    constexpr double DESCRIPTION_WIDTH = 400, DESCRIPTION_HEIGHT = 200;
    auto description = core::widget::Text::create(lobby::Application::translate("event", "happyHour_description"),
                                                  {.width = DESCRIPTION_WIDTH,
                                                   .height = DESCRIPTION_HEIGHT,
                                                   .multiline = true,
                                                   .fontSize = "header3",
                                                   .fontColor = "darkGrey",
                                                   .verticalAlign = "top",
                                                   .horizontalAlign = "left"});
    description->x = (cw - DESCRIPTION_WIDTH) / 2 + 20;
    description->y = timer->y + timer->contentHeight();
    group->insert(description);

    tapText = core::widget::Text::create(model::translate("tutorial", "tapToContinue"), {.width = 400,
                                                                                        .height = 30,
                                                                                        .fontSize = "text",
                                                                                        .fontColor = "darkGrey",
                                                                                        .verticalAlign = "center",
                                                                                        .horizontalAlign = "center"});
    tapText->x = (cw - 400) / 2;
    // Lies below the content area, so the group is taller than CONTENT_HEIGHT.
    tapText->y = CONTENT_HEIGHT + 20;
    group->insert(tapText);
    return group;
}

// The content area (not the texts around it) is centred in the window below the banner.
void PvpHappyHour::positionContent() {
    // Uses the constants because the group's measured size would include the tap text and shift
    // everything. With a window 100 wider than CONTENT_WIDTH, the content starts 50 from the
    // window's left edge.
    content->x = window->x + (window->contentWidth() - CONTENT_WIDTH) / 2;
    content->y = window->y + (window->contentHeight() - CONTENT_HEIGHT) / 2 - 10;
}

// A tap and the end of the event can both arrive, also while the popup is already hiding. The flag
// lets the first one through, so the callback cannot run twice.
void PvpHappyHour::finish() {
    if (finishing) return;
    finishing = true;
    stopFollowing();
    // The closure works on its own copy of the params and does not touch this, since the overlay
    // may be gone when it runs.
    const nlohmann::json kept = params;
    general::hideThen([kept] {
        // The callback is fetched before its entry is released and called last, so whatever it
        // opens starts after the clean-up.
        auto onTap = general::callbackOf(kept, "onTap");
        general::releaseCallbacks(kept, {"onTap"});
        if (onTap) onTap();
    });
}

// Called from finish, beforeHide and onDestroy, so the subscription ends whichever way the popup
// goes away.
void PvpHappyHour::stopFollowing() {
    if (happyHour) happyHour->active.unsubscribe(this);
}

void PvpHappyHour::beforeHide(const OverlayEvent& event) {
    stopFollowing();
    PapyrusPopup::beforeHide(event);
}

void PvpHappyHour::onDestroy(const OverlayEvent& event) {
    // Has to come before happyHour is reset, because unsubscribing needs the event.
    stopFollowing();
    happyHour.reset();
    tapHandler.reset();
    PapyrusPopup::onDestroy(event);
}

}  // namespace game::view::overlay::event
