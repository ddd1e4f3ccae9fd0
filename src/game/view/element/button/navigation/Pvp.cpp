/*
 * Runs the PvP menu button, which mirrors matchmaking and event models as sword effects, a corner
 * icon and a single countdown. Creation builds the frame, then the layers, and subscribes last;
 * from then on observable changes drive the display until removal unsubscribes. Countdown sources
 * compete for one timer, and the ranking is checked anew on each update. A press leads to the deck
 * selection, directly or by way of the happy-hour overlay, and a deck tapped there starts the PvP
 * search.
 */
#include "game/view/element/button/navigation/Pvp.h"

#include <cmath>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/controller/Combat.h"
#include "game/model/Checkpoints.h"
#include "game/model/Deck.h"
#include "game/model/Events.h"
#include "game/model/Pvp.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/scene/selection/Deck.h"
#include "lobby/controller/Application.h"

namespace game::view::element::button::navigation {

ORV_REGISTER_CLASS("game.view.element.button.navigation.Pvp", platform::DisplayObject, [] { return Pvp::create(); });
ORV_REGISTER_CLASS("game.view.element.button.navigation.Pvp", platform::DisplayObject,
                   [](const nlohmann::json& getDeckId) { return Pvp::create(getDeckId); });

namespace {
constexpr double TIMER_TOP = 1.1;  // timer heights above the frame's bottom edge
// The swords' and the icon's box in their layouts.
constexpr double LAYOUT_SIZE = 70;

// Prefers the running lobby's own controller and falls back to the static client restart when
// there is no lobby or it has no such controller.
void restartAtLobby() {
    auto lobby = core::lobbyApplication();
    auto controller = lobby ? lobby->getController<lobby::controller::Application>("application") : nullptr;
    if (controller) controller->restart();
    else lobby::controller::Application::restartClient();
}
}  // namespace

// The handle is wrapped in an object because typedCallbackOf looks it up by key.
std::shared_ptr<Pvp> Pvp::create(const nlohmann::json& getDeckId) {
    // The screen that places the button hands over its deck through a callback handle.
    return create(overlay::general::typedCallbackOf<GetDeckId>(nlohmann::json{{"getDeckId", getDeckId}}, "getDeckId"));
}

std::shared_ptr<Pvp> Pvp::create(GetDeckId getDeckId) {
    auto button = platform::makeDisplayObject<Pvp>(std::move(getDeckId));
    button->buildLayers();
    return button;
}

Pvp::Pvp(GetDeckId g) : button::Main(button::MainOptions{TYPE, [this] { press(); }}), getDeckId(std::move(g)) {
    // An empty callback is replaced by one that yields no deck id, so press can call it without a
    // check.
    if (!getDeckId) getDeckId = [] { return std::optional<std::int64_t>(); };
}

// States without an icon, including an absent one, give an empty path, which showIcon takes as
// "show nothing".
std::string Pvp::iconImage(const std::optional<std::string>& state) {
    if (state == "LevelMatching") return "game/assets/img/ui/pvp/icon_LevelMatching.png";
    if (state == "AI") return "game/assets/img/ui/pvp/icon_AI.png";
    return "";
}

std::string Pvp::timerImage(const std::string& source) { return "game/assets/img/ui/pvp/timer_" + source + ".png"; }

// The order matters: init comes first because the swords are centred on the frame image, and
// subscribe last because its callbacks use the swords and the foreground layer. This can't move
// into the constructor, as subscribe needs weak_from_this, which works only once a shared_ptr owns
// the object.
void Pvp::buildLayers() {
    init();  // the frame "pvp/active"
    icons = platform::makeDisplayObject<platform::Group>();
    foreground = platform::makeDisplayObject<platform::Group>();
    layers = platform::makeDisplayObject<platform::Group>();
    layers->insert(icons);
    layers->insert(foreground);
    insert(layers);
    swords = core::animator::Animator::create(SWORDS_LAYOUT);
    const double w = image ? image->contentWidth() : 0, h = image ? image->contentHeight() : 0;
    // Centres the 70-point box: on a frame 200 wide, x = (200 - 70) / 2 = 65.
    swords->x = std::round((w - LAYOUT_SIZE) / 2);
    swords->y = std::round((h - LAYOUT_SIZE) / 2);
    icons->insert(swords);
    subscribe();
}

void Pvp::onStateChange(const std::string& newState) {
    Main::onStateChange(newState);
    // Keeps swords, icon and timer above the button's other children. The layers are null until
    // buildLayers has got past init.
    if (layers) layers->toFront();
}

void Pvp::subscribe() {
    auto app = core::gameApplication();
    if (!app) return;
    // The callbacks hold the button weakly, so a subscription neither keeps it alive nor touches
    // it after it is removed or destroyed.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto self = [weak] {
        auto s = std::static_pointer_cast<Pvp>(weak.lock());
        return s && !s->isRemoved() ? s : nullptr;
    };
    if (auto model = app->getModel<model::Pvp>("pvp")) {
        state = decltype(state)(&model->state);
        queueHealthy = decltype(queueHealthy)(&model->isQueueHealthy);
        waitingTime = decltype(waitingTime)(&model->estimatedWaitingTime);
        model->state.subscribe(
            [self](const std::optional<std::string>& value, const auto&) {
                if (auto s = self()) {
                    s->showIcon(value);
                    s->updateSwords();
                }
            },
            this);
        model->isQueueHealthy.subscribe(
            [self](const bool&, const bool&) {
                if (auto s = self()) s->updateSwords();
            },
            this, false);
        model->estimatedWaitingTime.subscribe(
            [self](const double& seconds, const double&) {
                auto s = self();
                if (!s) return;
                auto game = core::gameApplication();
                // The waiting time changed but the game or its PvP model can no longer be reached,
                // so the client goes back to the lobby instead of updating the timer.
                if (!game || !game->getModel<model::Pvp>("pvp")) {
                    restartAtLobby();
                    return;
                }
                s->updateCountdown(WAITING, seconds);
            },
            this);
    }
    if (auto events = app->getModel<model::Events>("events")) {
        for (const char* source : {HAPPY_HOUR, SEASON_ENDING}) {
            auto event = events->getEvent(source);
            // An event that isn't available is skipped; its weak pointers stay empty, and it then
            // counts as neither active nor running.
            if (!event) continue;
            (source == std::string(HAPPY_HOUR) ? happyHour : seasonEnding) = event;
            (source == std::string(HAPPY_HOUR) ? happyHourSeconds : seasonEndingSeconds) =
                core::WeakObservable<core::Observable<double>>(&event->durationRunning);
            // Copied into a string that the callback owns and later passes on as the countdown's
            // source.
            const std::string id = source;
            event->durationRunning.subscribe(
                [self, id](const double& seconds, const double&) {
                    if (auto s = self()) s->updateCountdown(id, seconds);
                },
                this);
        }
    }
}

// Unsubscribes before the references are reset, since the observables are reached through them.
// Observables whose model is already gone yield null and are skipped.
void Pvp::unsubscribeAll() {
    if (auto* o = state.get()) o->unsubscribe(this);
    if (auto* o = queueHealthy.get()) o->unsubscribe(this);
    if (auto* o = waitingTime.get()) o->unsubscribe(this);
    if (auto* o = happyHourSeconds.get()) o->unsubscribe(this);
    if (auto* o = seasonEndingSeconds.get()) o->unsubscribe(this);
    state.reset();
    queueHealthy.reset();
    waitingTime.reset();
    happyHourSeconds.reset();
    seasonEndingSeconds.reset();
}

void Pvp::onRemove() {
    unsubscribeAll();
    Main::onRemove();
}

// The old icon goes first, so a state without an icon leaves the corner empty.
void Pvp::showIcon(const std::optional<std::string>& newState) {
    if (icon) icon->removeSelf();
    icon.reset();
    iconPath = iconImage(newState);
    if (iconPath.empty()) return;
    core::animator::DataBinding binding;
    binding["icon"]["filePath"] = iconPath;
    icon = core::animator::Animator::create(ICON_LAYOUT, std::move(binding));
    const double w = image ? image->contentWidth() : 0;
    // Lets a quarter of the icon's box stick out past the frame's top and right edges: at width
    // 200, x = 200 - 52.5, rounded to 148, and y = -17.5.
    icon->x = std::round(w - LAYOUT_SIZE * 0.75);
    icon->y = -LAYOUT_SIZE / 4;
    foreground->insert(icon);
}

// Picks one effect, with matchmaking ahead of queue health: a state that is set and not "None"
// clashes, otherwise a healthy queue glows, otherwise the swords are static. The previous effect
// is cancelled before the new one starts.
void Pvp::updateSwords() {
    if (!swords) return;
    swords->cancel();
    const auto* s = state.get();
    const bool matching = s && s->get() && *s->get() != "None";
    const auto* healthy = queueHealthy.get();
    swordsEffect = matching ? "clashing" : (healthy && healthy->get() ? "glowing" : "static");
    swords->startEffectGroup(swordsEffect);
}

// Ranks the countdowns: an active happy hour outranks the season's end, and either of them
// outranks the waiting time. Happy hour itself is never outranked. This looks at the event's
// active flag, whereas isRunning looks at its state.
bool Pvp::isOutranked(const std::string& source) const {
    if (source == SEASON_ENDING) {
        auto h = happyHour.lock();
        return h && h->active.get();
    }
    if (source == WAITING) {
        for (const auto& e : {happyHour.lock(), seasonEnding.lock()})
            if (e && e->active.get()) return true;
    }
    return false;
}

bool Pvp::isRunning(const std::string& source) const {
    // The waiting time has no event behind it, so only its seconds and its rank decide whether it
    // shows.
    if (source == WAITING) return true;
    auto e = (source == HAPPY_HOUR ? happyHour : seasonEnding).lock();
    return e && e->state.get() == "running";
}

// Any source other than the two events maps to the waiting time. The result is null when that
// observable was never found or its model is gone.
core::Observable<double>* Pvp::secondsOf(const std::string& source) const {
    if (source == HAPPY_HOUR) return happyHourSeconds.get();
    if (source == SEASON_ENDING) return seasonEndingSeconds.get();
    return waitingTime.get();
}

void Pvp::removeTimer() {
    if (timer) timer->removeSelf();
    timer.reset();
    currentEventId.clear();
}

// Handles a new value from one source. Absent or non-finite seconds and outranked sources change
// nothing, so while a happy hour is active, a waiting time of 40 leaves its timer in place.
void Pvp::updateCountdown(const std::string& source, std::optional<double> seconds) {
    if (!seconds || !std::isfinite(*seconds) || isOutranked(source)) return;
    if (*seconds <= 0) {
        removeTimer();
        return;
    }
    // A source that gets this far may take over from another one, so a timer belonging to a
    // different source is dropped.
    if (timer && currentEventId != source) removeTimer();
    // A timer already showing this source stays, because it was given the observable and needs no
    // rebuild on each tick.
    if (timer || !isRunning(source)) return;
    core::animator::DataBinding binding;
    binding["timer"]["filePath"] = timerImage(source);
    auto timerIcon = core::animator::Animator::create(TIMER_LAYOUT, std::move(binding));
    timerIcon->startEffectGroup(source);
    timer = Timer::create({.fontColor = "darkGrey", .icon = timerIcon, .observable = secondsOf(source)});
    currentEventId = source;
    const double w = image ? image->contentWidth() : 0, h = image ? image->contentHeight() : 0;
    const double tw = timer->contentWidth(), th = timer->contentHeight();
    timer->x = std::round((w - tw) / 2);
    // Puts the timer's bottom edge a tenth of its height above the frame's: with h = 200 and th =
    // 30, y = 200 - 33 = 167, so it ends at 197.
    timer->y = std::round(h - TIMER_TOP * th);
    foreground->insert(timer);
}

void Pvp::openDeckSelection(std::optional<std::int64_t> deckId) {
    auto app = core::gameApplication();
    if (!app || !app->view) return;
    // Captures nothing and looks the game up again when a deck is tapped, since the button that
    // opened the selection may be gone by then.
    scene::selection::Deck::OnCardTap onDeck = [](std::shared_ptr<model::Deck> deck) {
        auto game = core::gameApplication();
        auto combat = game ? game->getController<controller::Combat>("combat") : nullptr;
        if (combat && deck) combat->startPvp(deck->id);
    };
    core::application::view::RedirectOptions o;
    o.params = {{"close", "city"}, {"onCardTap", overlay::general::typedCallbackParam(onDeck)}};
    // The parameter is left out entirely when there is no deck id.
    if (deckId) o.params["deckId"] = *deckId;
    app->view->redirect(SCENE, o);
}

void Pvp::press() {
    auto app = core::gameApplication();
    if (!app || !app->view) return;
    auto checkpoints = app->getModel<model::Checkpoints>("checkpoints");
    auto event = happyHour.lock();
    // The overlay needs a running happy hour and an unreached checkpoint; without a checkpoints
    // model the press goes straight to the deck selection.
    if (event && event->state.get() == "running" && checkpoints && !checkpoints->hasReached("events", HAPPY_HOUR_CHECKPOINT)) {
        app->view->showOverlay("event.PvpHappyHour",
                               {.params = {{"event", HAPPY_HOUR},
                                           {"onTap", overlay::general::callbackParam([] { openDeckSelection(std::nullopt); })}}});
        // Marked once the overlay has been requested, not when it is tapped, so the next press
        // skips it even if the player closed it.
        checkpoints->setReached("events", HAPPY_HOUR_CHECKPOINT);
        return;
    }
    openDeckSelection(getDeckId());
}

}  // namespace game::view::element::button::navigation
