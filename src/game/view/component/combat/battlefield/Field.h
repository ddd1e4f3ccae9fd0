#pragma once
// One field of a battlefield row (145 x 196, drawn 158 x 209 with its highlights): the card view on
// it, the card view a newer card replaced (kept until removeOldCard), the spell and card-target
// highlights, the blocked flag of the tutorial and a field effect (such as lava pools).
// Completions: addEffect after the effect's start sequence (at once without it), removeEffect after
// its 300 ms fade (at once without an effect), animateImpact as the card's (at once on an empty
// field). A field removed meanwhile drops them.
#include <memory>
#include <optional>
#include <string>

#include "game/controller/combat/Screen.h"
#include "game/view/effect/EffectPreset.h"
#include "game/view/element/card/Combat.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"

namespace game::view::component::combat::battlefield {

class Field : public platform::Group, public controller::combat::screen::Field {
public:
    static constexpr double WIDTH = 145, HEIGHT = 196;
    static constexpr double HIGHLIGHT_FADE_MS = 200, EFFECT_FADE_MS = 300;

    static std::shared_ptr<Field> create();

    std::shared_ptr<platform::Image> cardHighlight;
    std::shared_ptr<element::card::Combat> card;

    // controller::combat::screen::Field.
    std::shared_ptr<controller::combat::screen::BattlefieldCard> getCard() const override { return card; }
    void addEffect(const std::string& type, controller::combat::screen::Done onAdded, bool hideStartAnimation) override;
    void removeEffect(controller::combat::screen::Done onComplete) override;
    void removeOldCard() override;
    controller::combat::screen::Point getGlobalCenterCoords() const override;
    void animateImpact(const std::optional<std::string>& effect, controller::combat::screen::Done onComplete) override;

    const std::shared_ptr<element::card::Combat>& cardView() const { return card; }
    void setCard(std::shared_ptr<element::card::Combat> newCard);
    void removeCard();
    // Keeps the current card as the old one (drawn beneath the next).
    void keepAsOldCard();
    const std::shared_ptr<element::card::Combat>& getOldCard() const { return oldCard; }

    void highlightSpellTarget(bool state);
    void highlightCardTarget(bool state);
    bool isBlocked() const { return blocked; }
    void setBlocked(bool state) { blocked = state; }
    const std::shared_ptr<effect::Preset>& getEffect() const { return effect; }
    const std::shared_ptr<platform::Image>& getSpellHighlight() const { return spellHighlight; }

    const char* typeName() const override { return "game.view.component.combat.battlefield.Field"; }

protected:
    void onRemove() override;

private:
    void build();
    std::shared_ptr<platform::Rect> background;
    std::shared_ptr<platform::Image> spellHighlight;
    std::shared_ptr<element::card::Combat> oldCard;
    bool blocked = false;
    std::shared_ptr<effect::Preset> effect;
};

}  // namespace game::view::component::combat::battlefield
