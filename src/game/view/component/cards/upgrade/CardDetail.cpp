/*
 * Lays out the upgrade row and chains its animations through completion callbacks. The transitions
 * started here go through tween, which marks them with tag_ and wraps their completion in guarded;
 * onRemove can thus cancel them together, and a late completion does nothing. A bought step waits
 * for two parallel parts counted by a Join, whereas a level-up is a strict sequence: centre the
 * old card, dissolve into the new one, shrink it, lift the cover, clean up. During that sequence
 * the cards live in the parent and not in this group, so their removal has to be explicit.
 */
#include "game/view/component/cards/upgrade/CardDetail.h"

#include <memory>

#include "core/helper.h"
#include "core/helper/transformHelper.h"
#include "game/view/effect/Registry.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::cards::upgrade {

namespace {
constexpr double BIG_CARD_HEIGHT = 714;
constexpr double ARROW_FADE_OUT_MS = 200, ARROW_FADE_IN_MS = 400;
// With an XP bar the level-up takes about 200 + 600 + (1000 + 600) + 600 + 400 = 3400 ms. The
// cover's first fade runs alongside and adds nothing.
constexpr double COVER_FADE_MS = 400, CENTRE_MS = 600, DISSOLVE_WAIT_MS = 1000, DISSOLVE_MS = 600, BACK_MS = 600;
constexpr double FUSION_OFFSET = 60;

// Calls `done` once every part reported in.
struct Join {
    // Must start at the number of parts. From 2, the second arrival fires done; a further one
    // brings it to -1 and is ignored.
    int left;
    std::function<void()> done;
    void arrive() {
        if (--left == 0 && done) done();
    }
};
}  // namespace

std::shared_ptr<CardDetail> CardDetail::create(const std::shared_ptr<model::card::Inventory>& model) {
    auto detail = platform::makeDisplayObject<CardDetail>(model);
    detail->build();
    return detail;
}

CardDetail::CardDetail(std::shared_ptr<model::card::Inventory> m) : model(std::move(m)), tag_(core::helper::generateId()) {
    // The getters read the members when asked, not now: build has not filled them yet, and
    // animateLevelUp later replaces afterUpgrade.
    extendTutorialData({{"afterUpgrade", [this]() -> core::helper::tutorialHelper::TutorialMember { return afterUpgrade; }},
                        {"beforeUpgrade", [this]() -> core::helper::tutorialHelper::TutorialMember { return beforeUpgrade; }},
                        {"xpBar", [this]() -> core::helper::tutorialHelper::TutorialMember { return xpBar; }}});
}

void CardDetail::build() {
    // 400 / 714 shrinks a full-size card to about 0.56.
    cardScale_ = CARD_HEIGHT / BIG_CARD_HEIGHT;
    beforeUpgrade = element::card::Big::create(model);
    beforeUpgrade->xScale = beforeUpgrade->yScale = cardScale_;
    insert(beforeUpgrade);
    // width() does not include the scale, so it is applied by hand here.
    const double cardWidth = beforeUpgrade->width() * cardScale_;
    // At the top level the row is just the current card; arrow, afterUpgrade and xpBar stay null,
    // and the animations test for that.
    if (!model->nextLevel) return;
    // Shows completed steps, one less than the current step: step 3 of 5 reads 2/5. Without a step
    // the count is 0.
    arrow = CenterArrow::create(model->step.get().value_or(1) - 1, model->stepMax.get().value_or(0));
    arrow->x = cardWidth + GAP;
    arrow->y = (CARD_HEIGHT - CenterArrow::HEIGHT) / 2;
    insert(arrow);
    afterUpgrade = element::card::Big::create(model->nextLevel);
    afterUpgrade->xScale = afterUpgrade->yScale = cardScale_;
    afterUpgrade->x = arrow->x + CenterArrow::WIDTH + GAP;
    insert(afterUpgrade);
    const double rowWidth = afterUpgrade->x + cardWidth;
    xpBar = element::card::component::XpBar::create({.model = model, .isBig = true, .shouldShowTeasers = true});
    const double barWidth = xpBar->width();
    // Stretches the bar over both cards and the arrow plus 40 for its glow: a row of 700 and a bar
    // of 1000 give 0.74. The test avoids dividing by zero.
    if (barWidth > 0) xpBar->xScale = xpBar->yScale = (rowWidth + XPBAR_GLOW_WIDTH) / barWidth;
    xpBar->x = XPBAR_X;
    xpBar->y = XPBAR_Y;
    insert(xpBar);
}

// The weak pointer keeps a pending completion from prolonging the component's life. While then
// runs, self holds a strong reference, so then may remove the component without destroying it
// under its own feet.
std::function<void()> CardDetail::guarded(std::function<void()> then) {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    return [weak, then = std::move(then)] {
        auto self = weak.lock();
        if (self && !self->isRemoved() && then) then();
    };
}

void CardDetail::tween(const platform::DisplayObjectPtr& target, std::vector<std::pair<std::string, double>> to, double time,
                       std::function<void()> then, double delay, const std::string& easing) {
    // A missing target counts as finished, which keeps a chain of steps going; here then runs
    // directly, without delay or guard.
    if (!target) {
        if (then) then();
        return;
    }
    platform::TransitionParams p;
    p.properties = std::move(to);
    p.time = time;
    p.delay = delay;
    p.transition = easing;
    p.tag = tag_;
    p.onComplete = guarded(std::move(then));
    platform::runtime().transitions().to(target, std::move(p));
}

void CardDetail::animateUpgrade(const std::shared_ptr<model::card::Inventory>& newModel, std::function<void()> onComplete) {
    // The two parts are the XP bar and the fusion effect. The arrow's fade is not waited for.
    auto join = std::make_shared<Join>(Join{2, guarded(std::move(onComplete))});
    if (arrow) tween(arrow, {{"alpha", 0}}, ARROW_FADE_OUT_MS, nullptr);
    if (xpBar && newModel) xpBar->animateChange(newModel, [join] { join->arrive(); });
    else join->arrive();
    auto self = std::static_pointer_cast<CardDetail>(shared_from_this());
    // The callback is handed over before the effect exists, so it gets a shared slot that is
    // filled after playEffect returns. The slot is weak so that the effect is not kept alive by
    // its own callback.
    std::shared_ptr<std::weak_ptr<platform::DisplayObject>> effectRef = std::make_shared<std::weak_ptr<platform::DisplayObject>>();
    auto effect = effect::playEffect("booster.Fusion", "", self, [effectRef, join] {
        if (auto e = effectRef->lock()) e->removeSelf();
        join->arrive();
    });
    if (effect) {
        *effectRef = effect;
        effect->x = beforeUpgrade->x - FUSION_OFFSET;
        effect->y = beforeUpgrade->y - FUSION_OFFSET;
    }
}

// The stages below are written last to first, because each lambda captures the one that follows
// it; they run as centre, dissolve, shrinkBack, finish. Without a parent or a current card only
// onComplete is called.
void CardDetail::animateLevelUp(const std::shared_ptr<platform::Group>& parent, std::optional<platform::Point> hideTargetPosition,
                                std::function<void()> onComplete) {
    if (!parent || !beforeUpgrade) {
        if (onComplete) onComplete();
        return;
    }
    const auto& display = platform::Display::current();
    if (arrow) tween(arrow, {{"alpha", 0}}, ARROW_FADE_OUT_MS, nullptr);
    if (afterUpgrade) tween(afterUpgrade, {{"alpha", 0}}, ARROW_FADE_OUT_MS, nullptr);

    blackout = platform::Rect::create(display.contentWidth(), display.contentHeight());
    blackout->setFillColor(0, 0, 0, 1);
    blackout->alpha = 0;
    // Returning true marks the event as handled, so input does not reach what lies under the
    // cover.
    blackout->addEventListener("touch", [](const platform::DisplayEvent&) { return true; });
    blackout->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    parent->insert(blackout);
    tween(blackout, {{"alpha", 1}}, COVER_FADE_MS, nullptr);
    // Has to follow the cover's insertion, so that the card is drawn above the black.
    core::helper::transformHelper::reparentKeepScreenPosition(beforeUpgrade, parent);

    const double fullWidth = beforeUpgrade->width(), fullHeight = beforeUpgrade->height();
    const double centreX = (display.contentWidth() - fullWidth) / 2, centreY = (display.contentHeight() - fullHeight) / 2;
    // The fallback is the row's own position, which equals the current card's slot because that
    // card sits at 0, 0 in the row.
    const platform::Point target = hideTargetPosition.value_or(platform::Point{x, y});
    // Outside the row the card no longer inherits the row's scale, so it is multiplied in: 0.56 in
    // a row scaled to 0.5 gives 0.28.
    const double rowScale = cardScale_ * xScale;

    auto finish = [this, onComplete = std::move(onComplete)] {
        // blackout is cleared before onComplete, so if that removes the component, onRemove sees
        // no level-up under way and the cards are removed by the lines below.
        if (blackout) blackout->removeSelf();
        blackout = nullptr;
        if (onComplete) onComplete();
        if (beforeUpgrade) beforeUpgrade->removeSelf();
        if (afterUpgrade) afterUpgrade->removeSelf();
    };
    auto shrinkBack = [this, target, rowScale, finish] {
        tween(afterUpgrade, {{"x", target.x}, {"y", target.y}, {"xScale", rowScale}, {"yScale", rowScale}}, BACK_MS,
              [this, finish] { tween(blackout, {{"alpha", 0}}, COVER_FADE_MS, finish); }, 0, "outBack");
    };
    auto dissolve = [this, parent, centreX, centreY, shrinkBack] {
        // The row's small card, faded out by now, gives way to a full-size one in the parent. With
        // no next level the current model is shown again.
        if (afterUpgrade) afterUpgrade->removeSelf();
        afterUpgrade = element::card::Big::create(model->nextLevel ? model->nextLevel : model);
        afterUpgrade->x = centreX;
        afterUpgrade->y = centreY;
        afterUpgrade->alpha = 0;
        parent->insert(afterUpgrade);
        // Both fades wait 1000 ms and then cross over within the same 600 ms; only the new card's
        // fade carries the sequence on.
        tween(beforeUpgrade, {{"alpha", 0}}, DISSOLVE_MS, nullptr, DISSOLVE_WAIT_MS);
        tween(afterUpgrade, {{"alpha", 1}}, DISSOLVE_MS, shrinkBack, DISSOLVE_WAIT_MS);
    };
    auto centre = [this, centreX, centreY, dissolve] {
        tween(beforeUpgrade, {{"x", centreX}, {"y", centreY}, {"xScale", 1}, {"yScale", 1}}, CENTRE_MS, dissolve, 0, "outBack");
    };
    if (xpBar) tween(xpBar, {{"alpha", 0}}, ARROW_FADE_OUT_MS, centre);
    else centre();
}

void CardDetail::animateNextStep(std::function<void()> onComplete) {
    if (!arrow) {
        if (onComplete) onComplete();
        return;
    }
    // Starts from hidden whatever the arrow's alpha was, so the fade is always seen in full.
    arrow->alpha = 0;
    tween(arrow, {{"alpha", 1}}, ARROW_FADE_IN_MS, std::move(onComplete));
}

void CardDetail::onRemove() {
    // Removal can also happen after the runtime has gone, so it is asked for first. Cancelling by
    // tag ends this component's transitions and leaves others running.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag_);
    if (blackout) {
        // A level-up under way: its cards stand in the parent.
        blackout->removeSelf();
        if (beforeUpgrade) beforeUpgrade->removeSelf();
        if (afterUpgrade) afterUpgrade->removeSelf();
    }
    blackout = nullptr;
    platform::Group::onRemove();
}

}  // namespace game::view::component::cards::upgrade
