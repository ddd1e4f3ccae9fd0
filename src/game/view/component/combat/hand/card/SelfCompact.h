#pragma once
// A card of the player's hand, dragged onto an own field to play it. While dragged it lives in the
// combat scene's dragging layer; touch samples are taken at most once per frame interval and
// applied 60 ms after they were taken, so the card trails the finger and tilts towards it (with
// the build's card tilt on), its shadow following a light above the screen. A drop on an own field
// asks the combat controller to play; any other drop, or a refused play, returns the card to its
// hand place in 300 ms.
#include <memory>
#include <optional>

#include "core/DragHandler.h"
#include "core/List.h"
#include "game/model/card/combat/OnHand.h"
#include "game/view/element/card/Compact.h"

namespace game::view::component::combat::hand {
class Self;
}

namespace game::view::component::combat::hand::card {

class SelfCompact : public element::card::Compact, public core::Draggable {
public:
    static constexpr double SAMPLE_INTERVAL_MS = 1000.0 / 30;
    static constexpr double SAMPLE_DELAY_MS = 60;
    static constexpr double FLICKER_MARGIN = 10;
    static constexpr double PICK_UP_MS = 300, PICK_UP_SCALE = 1.2, DRAG_SHADOW_SCALE = 0.8;
    static constexpr double RETURN_MS = 300;
    static constexpr double TILT_STEP = 0.05, TILT_SPEED_DIVISOR = 30, TILT_REST_SPEED = 2;

    struct Sample {
        double x = 0, y = 0, time = 0;
    };
    struct Tilt {
        double horizontal = 0, vertical = 0;
    };
    // One frame of the tilt rule: towards the oldest pending sample (if any) from the card's
    // position; back towards 0 without a sample or a direction.
    static Tilt stepTilt(Tilt tilt, const std::optional<Sample>& sample, double cardX, double cardY, bool cardReachedMouseOnce);

    static std::shared_ptr<SelfCompact> create(const std::weak_ptr<hand::Self>& hand,
                                               const std::shared_ptr<model::card::combat::OnHand>& model, int position);
    explicit SelfCompact(std::shared_ptr<model::Card> model) : Compact(std::move(model)) {}

    int getPosition() const { return position_; }

    // core::Draggable.
    bool canDrag(const core::TouchEvent& event) override;
    void onDragStart(const core::TouchEvent& event, core::Dragged& dragged) override;
    void onDragging(const core::TouchEvent& event, core::Dragged& dragged) override;
    void onDragEnd(const core::TouchEvent& event, core::Dragged& dragged) override;
    void onCancelDrag(const core::TouchEvent& event, core::Dragged& dragged) override { onDragEnd(event, dragged); }

    // Back to the hand place of the drag record (also after a play the server refused in flight).
    void resetCard(const core::Dragged& dragged);
    void updateShadow();
    void resetAllTilts();

    core::List<Sample> movePoints;
    double moveTime = 0;
    bool isDragging = false;
    bool cardReachedMouseOnce = false;
    double horizontalTilt = 0, verticalTilt = 0;

    // Returning to the hand, or played (left in the dragging layer for the side's flight).
    bool isReturning() const { return returning_; }
    bool isPlayed() const { return played_; }
    const char* typeName() const override { return "game.view.component.combat.hand.card.SelfCompact"; }

protected:
    void onRemove() override;

private:
    void onFrame();
    void startFrames();
    void stopFrames();
    std::shared_ptr<hand::Self> hand() const { return hand_.lock(); }

    std::weak_ptr<hand::Self> hand_;
    int position_ = 1;
    std::unique_ptr<core::DragHandler> dragHandler_;
    platform::EventDispatcher::ListenerId frameListener_ = 0;
    bool returning_ = false, played_ = false;
};

}  // namespace game::view::component::combat::hand::card
