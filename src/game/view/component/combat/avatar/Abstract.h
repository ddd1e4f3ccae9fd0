#pragma once
// A combatant's portrait on the combat screen with its health and mana meters: it follows the
// combatant's health and mana after its build-up, plays damage and heal numbers and impacts,
// marks itself as a spell target and opens the hero details on a hold.
//
// Completions: the build-up when its sprite ends (1600 ms; never when skipped or cancelled);
// numbers about 1000 ms after they start; impacts after the preset's durationDone (300 ms without
// one). cancelAnimations() and removal drop the completions still pending.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/TouchHandler.h"
#include "game/controller/combat/Screen.h"
#include "game/model/combat/character/Abstract.h"
#include "game/view/component/combat/avatar/HealthWidget.h"
#include "game/view/component/combat/avatar/ManaWidget.h"
#include "game/view/effect/Sprite.h"
#include "game/view/effect/codeEffect/BloomEffect.h"
#include "game/view/element/character/Small.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::combat::avatar {

class Abstract : public platform::Group, public controller::combat::screen::Avatar {
public:
    static constexpr double PORTRAIT_X = 10, PORTRAIT_Y = 10;
    static constexpr double METERS_FADE_MS = 500, PORTRAIT_GROW_MS = 600, BLOOM_MS = 1200;
    static constexpr double BUILDUP_MS = 1600, DEFAULT_IMPACT_MS = 300, HIGHLIGHT_FADE_MS = 200;
    static constexpr const char* DETAIL_OVERLAY = "character.Detail";

    void animateStart(std::function<void()> callback, bool shouldSkipAnimation);
    void cancelAnimations();
    void highlightSpellTarget(bool state);

    // controller::combat::screen::Avatar.
    void animateImpact(const std::optional<std::string>& effect, controller::combat::screen::Done callback) override;
    void animateDamage(double damage, controller::combat::screen::Done callback) override;
    void animateHeal(double heal, controller::combat::screen::Done callback) override;
    controller::combat::screen::Point getGlobalCenterCoords() const override;
    void animateValue(const std::string& text, const std::string& color, controller::combat::screen::Done callback);

    const std::shared_ptr<element::character::Small>& portrait() const { return character; }
    std::shared_ptr<HealthWidget> healthWidget() const;
    std::shared_ptr<ManaWidget> manaWidget() const;
    const std::shared_ptr<platform::Group>& metersGroup() const { return meters_; }
    const platform::DisplayObjectPtr& getHighlight() const { return highlight; }
    bool isBuildingUp() const { return particleAnimation != nullptr; }

protected:
    // The base's construction step: scale, portrait (alpha 0) with its hold, removal listener.
    void build(const std::shared_ptr<model::combat::character::Abstract>& model, std::optional<double> scale,
               std::function<void()> manabarUpdatedCallback);
    virtual void createCharacter();
    void onRemove() override;
    std::weak_ptr<Abstract> weakSelf();

    std::shared_ptr<core::TouchHandler> touchHandler;
    std::shared_ptr<element::character::Small> character;
    std::weak_ptr<model::combat::character::Abstract> model;

private:
    void subscribeMeter(const std::string& name);
    void unsubscribeMeters();
    double width() const;
    double height() const;

    std::function<void()> manabarUpdatedCallback;
    std::shared_ptr<platform::Group> meters_;
    std::map<std::string, std::shared_ptr<platform::Group>> meters;
    std::map<std::string, ValueTable> bounds_;
    std::shared_ptr<effect::codeEffect::BloomEffect> characterEffect;
    std::shared_ptr<effect::Sprite> particleAnimation;
    std::string transitionTag, timerTag;
    platform::DisplayObjectPtr highlight;
    bool subscribed_ = false;
};

}  // namespace game::view::component::combat::avatar
