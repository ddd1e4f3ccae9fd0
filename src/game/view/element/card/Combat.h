#pragma once
// The view of one card on a battlefield field: five layers (background, card, decoration, values,
// effect) with the art and element frame, value badges coloured against the card's base and
// maximum values, the lock chain while the card is not ready, the stun, aura and poison effects,
// decorations, and the per-card animations of the combat (impact, numbers, trigger flash,
// "resisted", spawn, death). Holding it opens the card details.
//
// Completions: impact after its preset's durationDone (300 ms without one) whether or not the
// effect has ended; numbers about 1000 ms after they start; spawn and trigger when their effect
// ends; death after its duration (after the 400 ms shake); decorations after their start sequence
// (at once when hidden or already shown), removal after the 400 ms fade. A card removed meanwhile
// drops the completions of its tweens and effects; the impact and number timers run out.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/animator/Animator.h"
#include "core/helper/tutorialHelper.h"
#include "game/controller/combat/Screen.h"
#include "game/model/card/combat/Active.h"
#include "game/view/effect/EffectPreset.h"
#include "game/view/element/card/Small.h"
#include "game/view/element/card/component/AbstractValue.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::card {

class Combat : public Small,
               public controller::combat::screen::BattlefieldCard,
               public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr double WIDTH = 145, HEIGHT = 196;
    static constexpr double CHAIN_FADE_MS = 500, FRAME_FADE_MS = 600, ART_FADE_MS = 600;
    static constexpr double STATE_FADE_MS = 400, HIGHLIGHT_FADE_MS = 200;
    static constexpr double DEFAULT_IMPACT_MS = 300, DEFAULT_DEATH_MS = 600;
    static constexpr double ABILITY_SPACING = 26, ABILITY_CENTRE_X = 79, ABILITY_Y = 166;
    static constexpr const char* LOCK_CHAIN = "game/config/animator/card/combat/LockChain.json";

    struct Layers {
        std::shared_ptr<platform::Group> background, card, decoration, values, effect;
    };

    static std::shared_ptr<Combat> create(std::shared_ptr<game::model::card::combat::Active> model);
    explicit Combat(std::shared_ptr<game::model::card::combat::Active> model);

    Layers layer;
    std::shared_ptr<platform::Image> image, border;
    // The spell-target border while it is shown.
    platform::DisplayObjectPtr highlight;
    // The field index the area noted on the card.
    int _position = 0;

    // BattlefieldCard.
    std::shared_ptr<game::model::card::combat::Active> model() const override { return active_; }
    bool isAttacking() const override { return attacking_; }
    void setAttacking(bool attacking) { attacking_ = attacking; }
    void animateImpact(const std::optional<std::string>& effect, controller::combat::screen::Done done) override;
    void animateDamage(double damage, controller::combat::screen::Done done) override;
    void animateHeal(double heal, controller::combat::screen::Done done) override;
    void animateStunResis() override;
    void animateTriggerHighlight(controller::combat::screen::Done done) override;
    void animateSpawn(const std::string& effect, controller::combat::screen::Done done) override;
    void animateDeath(const std::optional<std::string>& effect, controller::combat::screen::Done done) override;
    void addDecoration(const std::string& type, controller::combat::screen::Done onAdded, bool hideStartAnimation) override;
    void removeDecoration(const std::string& type, controller::combat::screen::Done onFinished) override;

    void animateValue(const std::string& text, const std::string& color, controller::combat::screen::Done done);
    void highlightSpellTarget(bool state);
    void rearrangeDecorationLayer();

    // What the card shows (tests and tools).
    std::shared_ptr<component::AbstractValue> badge(const std::string& kind) const;
    const std::shared_ptr<core::animator::Animator>& chain() const { return chainAnimator_; }
    const std::shared_ptr<platform::Group>& abilities() const { return abilities_; }
    platform::DisplayObjectPtr stateEffect(const std::string& kind) const;
    std::shared_ptr<effect::Preset> decoration(const std::string& type) const;
    std::optional<bool> shownReady() const { return isReady_; }

    const char* typeName() const override { return "card.Combat"; }

protected:
    void updateDamage();
    void updateHp();
    void updateArmor();
    void updateThorns();
    void setStunAnimation(bool state);
    void setAuraAnimation(bool state);
    void setPoisonedAnimation(bool state);
    void onRemove() override;

    std::map<std::string, std::shared_ptr<effect::Preset>> decorations;

private:
    void build();
    void subscribe();
    void onReady();
    void updateChain(bool fadeIn);
    void removeChain();
    void showAbilities(bool inactive);
    // Creates the badge of a kind with its base value in white when missing.
    std::shared_ptr<component::AbstractValue>& ensureBadge(const std::string& kind);
    void removeBadge(const std::string& kind);
    void placeBadge(const std::string& kind, component::AbstractValue& badge) const;
    // Switches a looping state effect on or off with the 400 ms fades.
    void switchEffect(platform::DisplayObjectPtr& slot, bool state, const std::string& className, std::function<void(platform::DisplayObject&)> place,
                      const std::shared_ptr<platform::Group>& into, bool atBottom);
    double cardLayerCentreX() const;
    double cardLayerCentreY() const;
    std::weak_ptr<Combat> weakSelf();

    std::shared_ptr<game::model::card::combat::Active> active_;
    bool attacking_ = false;
    bool initialized_ = false;
    bool subscribed_ = false;
    std::optional<bool> isReady_;
    std::map<std::string, std::shared_ptr<component::AbstractValue>> badges_;
    platform::DisplayObjectPtr stunEffect_, auraEffect_, poisonedEffect_;
    std::shared_ptr<platform::Group> abilities_;
    std::shared_ptr<core::animator::Animator> chainAnimator_;
};

}  // namespace game::view::element::card
