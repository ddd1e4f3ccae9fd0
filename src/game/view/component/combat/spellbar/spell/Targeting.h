#pragma once
// The targeting ring of a spell slot on the player's bar. At rest it sits nearly invisible in its
// slot (alpha 0.01, so that it still takes the touch that starts an aim). Dragged out of a castable
// slot it shows, a particle line joins it to the spell and the spell's possible targets light up;
// dropped, it goes back and the target under the finger (a SlotCode of either side, or a side's
// battlefield half for an area spell) is handed to the combat controller's cast.
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/DragHandler.h"
#include "core/TouchHandler.h"
#include "platform/display/Group.h"

namespace game::view::component::combat::spellbar {
class Abstract;
class Spell;
}  // namespace game::view::component::combat::spellbar

namespace game::view::component::combat::spellbar::spell {

class Arrow;

class Targeting : public platform::Group, public core::Draggable {
public:
    static constexpr double REST_ALPHA = 0.01, REST_SCALE = 0.8, HIDE_MS = 200;

    // The cast target of a drop: the target player (`characterNr`) and field (a SlotCode, or false
    // for an area spell).
    struct Target {
        int characterNr = 0;
        nlohmann::json field = false;
    };

    // With a spellbar the ring can be dragged (the player's bar); without, it only shows (the
    // opponent's cast).
    static std::shared_ptr<Targeting> create(const std::shared_ptr<Spell>& spell, const std::shared_ptr<Abstract>& spellbar);

    std::shared_ptr<Arrow> arrow;
    platform::DisplayObjectPtr effect;

    // core::Draggable.
    bool canDrag(const core::TouchEvent& event) override;
    void onDragStart(const core::TouchEvent& event, core::Dragged& dragged) override;
    void onDragging(const core::TouchEvent& event, core::Dragged& dragged) override;
    void onDragEnd(const core::TouchEvent& event, core::Dragged& dragged) override;
    void onCancelDrag(const core::TouchEvent& event, core::Dragged& dragged) override;

    // Hides the line and fades the ring back to rest in 200 ms.
    void hide(std::function<void()> onComplete = {});
    // A particle line from the centre of the slot's icon, in the scene's animation layer.
    void addArrow();
    // The target of a drop at a screen point, before the tutorial's rule and the controller's check.
    std::optional<Target> findTarget(double x, double y) const;
    // The centre of the ring in its parent's coordinates goes to the point.
    void centreOn(double x, double y);

    bool isAiming() const { return aiming_; }
    const char* typeName() const override { return "game.view.component.combat.spellbar.spell.Targeting"; }

protected:
    void onRemove() override;

private:
    std::shared_ptr<Spell> spell() const { return spell_.lock(); }
    std::shared_ptr<Abstract> spellbar() const { return spellbar_.lock(); }

    std::weak_ptr<Spell> spell_;
    std::weak_ptr<Abstract> spellbar_;
    std::shared_ptr<core::TouchHandler> touchHandler_;
    std::unique_ptr<core::DragHandler> dragHandler_;
    bool aiming_ = false;
};

}  // namespace game::view::component::combat::spellbar::spell
