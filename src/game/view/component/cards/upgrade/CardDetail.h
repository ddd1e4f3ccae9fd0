#pragma once
// The card upgrade overlay's row: the current card, the arrow with the step count and the
// next-level card, with the XP bar under them; and the animations of a bought step and of a
// level-up. Removing the component ends its transitions and its level-up sequence; completions
// of an ended animation are dropped.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/helper/tutorialHelper.h"
#include "game/model/card/Inventory.h"
#include "game/view/component/cards/upgrade/CenterArrow.h"
#include "game/view/element/card/Big.h"
#include "game/view/element/card/component/XpBar.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace game::view::component::cards::upgrade {

class CardDetail : public platform::Group, public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr double CARD_HEIGHT = 400;
    static constexpr double GAP = 20;
    static constexpr double XPBAR_GLOW_WIDTH = 40;
    static constexpr double XPBAR_X = 5, XPBAR_Y = 440;

    static std::shared_ptr<CardDetail> create(const std::shared_ptr<model::card::Inventory>& model);
    explicit CardDetail(std::shared_ptr<model::card::Inventory> model);

    // Arrow out, XP bar to the new state and the fusion effect over the current card; then onComplete.
    void animateUpgrade(const std::shared_ptr<model::card::Inventory>& newModel, std::function<void()> onComplete);
    // The current card turns into the next-level card in the middle of `parent`, which a black
    // rectangle covers meanwhile; the new card then shrinks to `hideTargetPosition` (else the
    // current card's slot). Both cards are removed at the end.
    void animateLevelUp(const std::shared_ptr<platform::Group>& parent, std::optional<platform::Point> hideTargetPosition,
                        std::function<void()> onComplete);
    // The arrow fades in; then onComplete.
    void animateNextStep(std::function<void()> onComplete);

    std::shared_ptr<model::card::Inventory> model;
    std::shared_ptr<element::card::Big> beforeUpgrade;
    std::shared_ptr<element::card::Big> afterUpgrade;
    std::shared_ptr<CenterArrow> arrow;
    std::shared_ptr<element::card::component::XpBar> xpBar;
    // The level-up's black cover while it runs.
    std::shared_ptr<platform::Rect> blackout;

    double cardScale() const { return cardScale_; }
    const std::string& transitionTag() const { return tag_; }
    const char* typeName() const override { return "game.view.component.cards.upgrade.CardDetail"; }

protected:
    void build();
    void onRemove() override;

private:
    void tween(const platform::DisplayObjectPtr& target, std::vector<std::pair<std::string, double>> to, double time,
               std::function<void()> then, double delay = 0, const std::string& easing = "linear");
    // Runs `then` only while the component is alive.
    std::function<void()> guarded(std::function<void()> then);

    double cardScale_ = 1;
    std::string tag_;
};

}  // namespace game::view::component::cards::upgrade
