#pragma once
// Main-menu button "pvp": crossed swords that glow while the matchmaking queue is healthy and clash
// while the player is in matchmaking, an icon for a pending special offer, and one countdown (the
// PvP happy hour, the season's end, or the estimated waiting time, in that priority). A press opens
// the deck selection for a PvP search; the first press during a running happy hour shows the
// happy-hour overlay before it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/animator/Animator.h"
#include "game/view/element/Timer.h"
#include "game/view/element/button/Main.h"

namespace game::model::events {
class Abstract;
}

namespace game::view::element::button::navigation {

class Pvp : public button::Main {
public:
    static constexpr const char* TYPE = "pvp";
    static constexpr const char* SCENE = "selection.deck";
    static constexpr const char* SWORDS_LAYOUT = "game/config/animator/pvp/Swords.json";
    static constexpr const char* ICON_LAYOUT = "game/config/animator/pvp/Icon.json";
    static constexpr const char* TIMER_LAYOUT = "game/config/animator/pvp/Timer.json";
    static constexpr const char* HAPPY_HOUR = "pvpHappyHour";
    static constexpr const char* SEASON_ENDING = "seasonEnding";
    static constexpr const char* WAITING = "waiting";
    // The checkpoint of group "events" that marks the happy-hour overlay as seen.
    static constexpr double HAPPY_HOUR_CHECKPOINT = 1;

    using GetDeckId = std::function<std::optional<std::int64_t>()>;

    // `getDeckId`: the corner navigation's argument for "pvp": a deck id, or none.
    static std::shared_ptr<Pvp> create(const nlohmann::json& getDeckId = nullptr);
    static std::shared_ptr<Pvp> create(GetDeckId getDeckId);
    explicit Pvp(GetDeckId getDeckId);

    // The icon image of a matchmaking state; "" for a state without an icon.
    static std::string iconImage(const std::optional<std::string>& state);
    static std::string timerImage(const std::string& source);
    // The redirect to the deck selection whose tapped deck starts the matchmaking.
    static void openDeckSelection(std::optional<std::int64_t> deckId);

    // What the button shows (tests and tools).
    const std::shared_ptr<core::animator::Animator>& getSwords() const { return swords; }
    // "static", "glowing" or "clashing".
    const std::string& getSwordsEffect() const { return swordsEffect; }
    const std::shared_ptr<core::animator::Animator>& getIcon() const { return icon; }
    const std::string& getIconImage() const { return iconPath; }
    const std::shared_ptr<Timer>& getTimer() const { return timer; }
    // The source of the shown countdown; "" with none.
    const std::string& getCurrentEventId() const { return currentEventId; }
    const std::shared_ptr<platform::Group>& getLayers() const { return layers; }

    const char* typeName() const override { return "game.view.element.button.navigation.Pvp"; }

protected:
    void onStateChange(const std::string& state) override;
    void onRemove() override;

private:
    void buildLayers();
    void subscribe();
    void unsubscribeAll();
    void press();
    void showIcon(const std::optional<std::string>& state);
    void updateSwords();
    void updateCountdown(const std::string& source, std::optional<double> seconds);
    void removeTimer();
    bool isOutranked(const std::string& source) const;
    bool isRunning(const std::string& source) const;
    core::Observable<double>* secondsOf(const std::string& source) const;

    GetDeckId getDeckId;
    std::shared_ptr<platform::Group> layers, icons, foreground;
    std::shared_ptr<core::animator::Animator> swords, icon;
    std::shared_ptr<Timer> timer;
    std::string swordsEffect, iconPath, currentEventId;
    // The followed observables; each turns null once its model is gone.
    core::WeakObservable<core::Observable<std::optional<std::string>>> state;
    core::WeakObservable<core::Observable<bool>> queueHealthy;
    core::WeakObservable<core::Observable<double>> waitingTime, happyHourSeconds, seasonEndingSeconds;
    std::weak_ptr<model::events::Abstract> happyHour, seasonEnding;
};

}  // namespace game::view::element::button::navigation
