#pragma once
// A combat side's hand: up to three cards in slots 1 to 3, laid out as a fan, dealt in along the
// deal-in paths at the start of a combat. Created invisible; the deal-in shows it. The player's
// hand (Self) shows draggable faces, the opponent's (Enemy) card backs.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/controller/combat/Screen.h"
#include "game/view/component/combat/hand/card/CombatCardFlightPaths.h"
#include "platform/display/Group.h"

namespace game::view::component::combat::hand {

class Abstract : public platform::Group, public controller::combat::screen::Hand {
public:
    static constexpr int SLOTS = 3;
    static constexpr double DEAL_DELAY_MS = 200;
    static constexpr double SHADOW_WIDTH = 98, SHADOW_HEIGHT = 131;

    // Where a slot's card rests, in hand coordinates.
    struct Place {
        double x = 0, y = 0, rotation = 0;
    };

    // Slot to its card view.
    std::map<int, platform::DisplayObjectPtr> cards;

    platform::DisplayObjectPtr getCard(int slot) const;
    virtual Place slotPlace(int slot) const = 0;

    // Shows the hand. Unless skipped, the cards fly in one after another (200 ms apart) and the
    // callback runs once, when the first dealt card lands; at once when there is no card to deal.
    // Skipped: the cards are in place already and no callback runs.
    void animateFillHand(std::function<void()> callback, bool shouldSkipAnimation);
    // Flies one card along a deal-in path (1 to 6) with its shadow; the hand's pending callback
    // (this one) runs when the card lands, unless another landing ran it first.
    void animateFillCardPosition(int cardIndex, const platform::DisplayObjectPtr& cardObject, std::function<void()> callback);
    // Stops the deal-in where it is (timers and tweens of the hand's two tags).
    void cancelAnimations();

    // screen::Hand.
    void highlightCards() override {}
    controller::combat::screen::Point getCardTargetCoords(int handSlot, bool enemyCaster) const override;

    const card::CombatCardFlightPaths& flightPaths() const { return paths_; }
    const std::string& getTransitionTag() const { return transitionTag_; }

protected:
    Abstract();
    // Puts a new card view into a slot at its place.
    void placeCard(int slot, const platform::DisplayObjectPtr& view);
    void dropCard(int slot);
    void onRemove() override;
    virtual void unsubscribeModel() = 0;
    // Shows the array's slots: at once, and on every insert, removal and whole-array change.
    virtual void follow() = 0;
    template <class Array>
    void followArray(Array& array) {
        std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
        auto changed = [weak] {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->follow();
        };
        array.subscribeAdd([changed](const auto&, int) { changed(); }, this);
        array.subscribeRemove([changed](const auto&, int) { changed(); }, this);
        array.subscribe([changed](const auto&, const auto&) { changed(); }, this, false);
        follow();
    }

    int cardCountOffset = 0;

private:
    void runSteps(const platform::DisplayObjectPtr& object, const std::vector<card::CombatCardFlightPaths::Step>& steps,
                  std::size_t from, std::function<void()> onEnd);

    card::CombatCardFlightPaths paths_;
    std::string timerTag_, transitionTag_;
    std::function<void()> pendingCallback_;
};

}  // namespace game::view::component::combat::hand
