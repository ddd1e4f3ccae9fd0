#pragma once
// A combat side's spell bar: its hero's three spell slots (the empty-slot image where it has none),
// revealed one by one with a build-up effect in the opening. The bar lights the castable spells,
// selects the one being aimed, names the start point of a cast's projectile and, for the opponent,
// flies a targeting ring from the spell to the target before the cast goes on.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/helper/tutorialHelper.h"
#include "game/controller/combat/Screen.h"
#include "game/model/combat/character/Abstract.h"
#include "game/view/component/combat/spellbar/Spell.h"
#include "platform/display/Group.h"

namespace game::view::component::combat {
class Character;
}

namespace game::view::component::combat::spellbar {

class Abstract : public platform::Group,
                 public controller::combat::screen::SpellBar,
                 public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr int SLOTS = 3;
    static constexpr double BUILDUP_MS = 1000, BUILDUP_FRAMES = 33, SHOW_AFTER_MS = 100, BUILDUP_OFFSET = 36;

    struct Position {
        double x = 0, y = 0;
    };

    // Reveals slots 3, 2 and 1 after the bar's delays (at once when skipped).
    void animateStart(bool shouldSkipAnimation);
    // One slot's build-up effect after `delay` ms; the slot shows 100 ms after the effect began.
    void animateSpell(int spellIndex, double delay, std::function<void()> callback = {});
    void enable();
    // Above 0: that slot activated and selected, the others deactivated; 0: all activated, none selected.
    void selectSpell(int spellIndex);
    // screen::SpellBar.
    controller::combat::screen::Point getSpellSourcePosition(int spellIndex) const override;
    void animateCast(int spellIndex, double targetX, double targetY, controller::combat::screen::Done callback) override;
    // Stops the reveal and the opponent's rings and forgets the slots.
    void cancelAnimations();

    // The slots that hold a spell.
    const std::map<int, std::shared_ptr<Spell>>& getSpells() const { return spells_; }
    // The view of a slot: a spell slot or the empty-slot image.
    platform::DisplayObjectPtr getSlotView(int spellIndex) const;
    std::shared_ptr<Character> side() const { return side_.lock(); }
    int getGroup() const { return group_; }
    const std::string& getTransitionTag() const { return transitionTag; }

protected:
    Abstract();
    void build(const std::weak_ptr<Character>& side, const std::shared_ptr<model::combat::character::Abstract>& model, int group,
               const std::string& tooltipLocation);
    std::shared_ptr<Spell> getSpell(int spellIndex) const;
    virtual Position getSpellPosition(int spellIndex) const;
    void onRemove() override;

    double slotScale = 1;
    double manaScale = 0.8;
    bool shouldHighlightSpells = true;
    // The reveal delays of slots 3, 2 and 1.
    std::array<double, 3> spellAnimationDelays{300, 600, 900};
    std::string timerTag, transitionTag;

private:
    std::weak_ptr<Character> side_;
    std::weak_ptr<model::combat::character::Abstract> model_;
    int group_ = 1;
    std::map<int, std::shared_ptr<Spell>> spells_;
    std::map<int, platform::DisplayObjectPtr> slots_;
};

}  // namespace game::view::component::combat::spellbar
