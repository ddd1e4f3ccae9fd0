/*
 * Builds a row of step images from a card model and moves their masks to show, blink or animate
 * progress. create() constructs the bar and then runs build(), which takes its state from read()
 * and fills steps_; step numbers start at 1, so step n is steps_[n - 1]. Blinks and cross-fades
 * run under teaserTag_, fills run through queue_, and animateChange() stops both before it queues
 * new fills. Callbacks that need the bar hold it weakly and do nothing once it is removed.
 */
#include "game/view/element/card/component/XpBar.h"
#include "core/AssetLoader.h"

#include <algorithm>
#include <cmath>

#include "core/ProgrammingError.h"
#include "core/helper.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::card::component {

namespace {
struct CardState {
    int step = 1;
    double fraction = 0;
    double level = 0;
};

// A whole count from a server value, within [low, high]; `otherwise` when it is no finite number.
int wholeIn(const std::optional<double>& value, int otherwise, int low, int high) {
    if (!value || !std::isfinite(*value)) return otherwise;
    // Clamped while still a double, so the cast gets a number that fits: with bounds 0 and 64, 3.9
    // gives 3, -2 gives 0 and 1e12 gives 64.
    return static_cast<int>(std::clamp(std::floor(*value), double(low), double(high)));
}

CardState read(const model::card::Inventory& card) {
    CardState s;
    s.step = wholeIn(card.step.get(), 1, 0, XpBar::MAX_STEPS);
    s.fraction = std::clamp(card.getXpPercent() / 100.0, 0.0, 1.0);
    const double level = card.base.level.get().value_or(0);
    s.level = std::isfinite(level) ? level : 0;
    return s;
}
}  // namespace

std::shared_ptr<XpBar> XpBar::create(XpBarParams params) {
    auto bar = platform::makeDisplayObject<XpBar>(std::move(params));
    // Cannot move into the constructor: build() may call shared_from_this(), which needs an owning
    // shared_ptr to exist.
    bar->build();
    return bar;
}

XpBar::XpBar(XpBarParams params) : params_(std::move(params)), teaserTag_(core::helper::generateId()) {}

void XpBar::build() {
    if (!params_.model) throw core::ProgrammingError("XpBar: a card model is required");
    const CardState s = read(*params_.model);
    step = s.step;
    fraction = s.fraction;
    level = s.level;
    stepMax = wholeIn(params_.model->stepMax.get(), 1, 0, MAX_STEPS);

    std::shared_ptr<platform::Image> background;
    if (params_.isBig) {
        folder_ = "game/assets/img/ui/card/big/";
        background = core::AssetLoader::instance().newImageRect(folder_ + "xpbar.png", 690, 92);
        background->x = -23;
        background->y = -23;
        stepW_ = 99, stepH_ = 30, firstX_ = 8, firstY_ = 8, gap_ = 7;
    } else {
        folder_ = "game/assets/img/ui/card/compact/";
        background = core::AssetLoader::instance().newImageRect(folder_ + "xpbar.png", 142, 16);
        stepW_ = 21, stepH_ = 10, firstX_ = 3, firstY_ = 3, gap_ = 2;
    }
    insert(background);
    const std::string mask = core::AssetLoader::instance().newMask(folder_ + "xpstep_mask.png").string();
    for (int i = 0; i < stepMax; ++i) {
        auto img = core::AssetLoader::instance().newImageRect(folder_ + "xpstep.png", stepW_, stepH_);
        // Compact steps lie 21 + 2 = 23 apart, so i = 2 lands at 3 + 2 * 23 = 49; big ones lie 99
        // + 7 = 106 apart.
        img->x = firstX_ + i * (stepW_ + gap_);
        img->y = firstY_;
        img->setMask(mask);
        insert(img);
        steps_.push_back(img);
    }
    if (params_.shouldShowTeasers) {
        upgradeTeaser_ = core::AssetLoader::instance().newImageRect(folder_ + "xpstep.png", stepW_, stepH_);
        bonusTeaser_ = core::AssetLoader::instance().newImageRect(folder_ + "xpstepgreen.png", stepW_, stepH_);
        // Inserted after the steps so that they draw on top, and kept at alpha 0 until a blink
        // needs them.
        for (const auto& t : {upgradeTeaser_, bonusTeaser_}) {
            t->x = firstX_;
            t->y = firstY_;
            t->alpha = 0;
            t->setMask(mask);
            insert(t);
        }
    }
    drawSteps(step, fraction);
    if (params_.shouldShowTeasers) startBonusTeaser();
    if (params_.shouldUpdateImplicitly) {
        std::weak_ptr<XpBar> weak = std::static_pointer_cast<XpBar>(shared_from_this());
        // Registered under this bar's address, the key onRemove() uses to unsubscribe. An unset
        // step counts as 1.
        params_.model->step.subscribe(
            [weak](const std::optional<double>& newStep, const std::optional<double>&) {
                auto self = weak.lock();
                if (!self || self->isRemoved()) return;
                self->drawSteps(static_cast<int>(newStep.value_or(1)), self->fraction);
            },
            this);
    }
}

// Steps before s are full and later ones hidden. With compact steps, s = 3 and f = 0.5 give maskX
// 0 for steps 1 and 2, and 21 * (0.5 - 1) = -10.5 for step 3.
void XpBar::drawSteps(int s, double f) {
    for (int i = 1; i <= static_cast<int>(steps_.size()); ++i) {
        auto& img = steps_[i - 1];
        img->isVisible = i <= s;
        img->maskX = maskOffset(i < s ? 1 : (i == s ? f : 0));
    }
}

// The teasers are null unless the bar was created with shouldShowTeasers, hence the check.
void XpBar::hideTeasers() {
    auto& transitions = platform::runtime().transitions();
    transitions.cancelTag(teaserTag_);
    for (const auto& t : {upgradeTeaser_, bonusTeaser_})
        if (t) t->alpha = 0;
}

void XpBar::moveTeaser(const std::shared_ptr<platform::Image>& teaser) {
    if (step < 1 || step > static_cast<int>(steps_.size())) return;
    const auto& current = steps_[step - 1];
    teaser->x = current->x;
    teaser->y = current->y;
    // With the same mask offset the teaser covers just the filled part of the step.
    teaser->maskX = current->maskX;
}

void XpBar::startBonusTeaser() {
    if (!bonusTeaser_ || step < 1 || step > static_cast<int>(steps_.size())) return;
    auto current = steps_[step - 1];
    // Hidden so that the blinking teaser alone shows in its place; the cross-fade below brings the
    // step back.
    current->alpha = 0;
    hideTeasers();
    moveTeaser(bonusTeaser_);
    std::weak_ptr<XpBar> weak = std::static_pointer_cast<XpBar>(shared_from_this());
    core::helper::BlinkOptions o;
    o.time = TEASER_FADE_MS;
    o.tag = teaserTag_;
    o.maxCount = BONUS_BLINKS;
    o.onComplete = [weak, current] {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        auto& transitions = platform::runtime().transitions();
        // The step fades in while the teaser fades out. The upgrade teaser waits for the end
        // because its hideTeasers() call cancels this tag, and an earlier start would cut the
        // fades short.
        platform::TransitionParams in;
        in.properties = {{"alpha", 1}};
        in.time = TEASER_FADE_MS;
        in.tag = self->teaserTag_;
        transitions.to(current, in);
        platform::TransitionParams out;
        out.properties = {{"alpha", 0}};
        out.time = TEASER_FADE_MS;
        out.tag = self->teaserTag_;
        out.onComplete = [weak] {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->startUpgradeTeaser();
        };
        transitions.to(self->bonusTeaser_, out);
    };
    core::helper::animator().blink(bonusTeaser_, o);
}

void XpBar::startUpgradeTeaser() {
    if (!upgradeTeaser_) return;
    hideTeasers();
    moveTeaser(upgradeTeaser_);
    // Moves the mask from the filled part to the rest, overlapping by 1. On a compact step half
    // full, -10.5 + 20 = 9.5, while the filled part ends at 10.5.
    upgradeTeaser_->maskX += stepW_ - 1;
    core::helper::BlinkOptions o;
    o.time = TEASER_FADE_MS;
    o.tag = teaserTag_;
    o.maxCount = 0;
    core::helper::animator().blink(upgradeTeaser_, o);
}

// Queues one step's fill between two fractions; a step number without an image is ignored. With
// clears set, the whole row is hidden when the fill ends, ready for the next level.
void XpBar::queueFill(int stepIndex, double from, double to, bool clears) {
    if (stepIndex < 1 || stepIndex > static_cast<int>(steps_.size())) return;
    auto img = steps_[stepIndex - 1];
    // The bonus teaser may have been cancelled while this step was still at alpha 0.
    img->alpha = 1;
    std::weak_ptr<XpBar> weak = std::static_pointer_cast<XpBar>(shared_from_this());
    platform::TransitionParams p;
    p.properties = {{"maskX", maskOffset(to)}};
    // Time follows the distance, so the speed is constant: from 0.25 to 0.75 takes 350 ms.
    p.time = FULL_STEP_MS * std::max(0.0, to - from);
    p.transition = "linear";
    if (clears)
        p.onComplete = [weak] {
            if (auto self = weak.lock(); self && !self->isRemoved()) self->drawSteps(0, 0);
        };
    const double startOffset = maskOffset(from);
    queue_.add(img,
               [startOffset](const core::helper::TransitionQueue::Target& target, const platform::TransitionParams& params) {
                   auto image = std::static_pointer_cast<platform::Image>(target);
                   // Set in the callback, not while queueing, so that a waiting step keeps its
                   // look until its own fill starts.
                   image->maskX = startOffset;
                   image->isVisible = true;
                   platform::runtime().transitions().to(image, params);
               },
               std::move(p));
}

void XpBar::animateChange(const std::shared_ptr<model::card::Inventory>& newCardModel, std::function<void()> onComplete) {
    if (!newCardModel) throw core::ProgrammingError("XpBar.animateChange: a card model is required");
    const CardState next = read(*newCardModel);
    hideTeasers();
    queue_.cancel();
    queue_.reset();
    const int last = static_cast<int>(steps_.size());
    int cur = step;
    double start = fraction;
    bool queued = false;
    // Here the last level-up leaves the row full instead of clearing it, as no further fill would
    // follow.
    const bool newLevelEmpty = next.step == 1 && next.fraction == 0;
    // Levels passed, counted in whole levels; a long jump shows its last few level-ups only.
    const double levelsPassed = std::floor(next.level) - std::floor(level);
    // A rise from level 2 to 9 passes 7 levels but plays 3 cycles; an equal or lower level plays
    // none.
    const int levelUps = levelsPassed > 0 ? static_cast<int>(std::min<double>(levelsPassed, MAX_LEVEL_CYCLES)) : 0;
    for (int n = 1; n <= levelUps; ++n) {
        const bool lastLevel = n == levelUps;
        // With 4 steps, going from step 3 at 0.5 to step 2 at 0.25 one level up fills step 3 from
        // 0.5, then step 4, clears the row, fills step 1 and ends with step 2 up to 0.25. Only the
        // first fill starts part way.
        for (int i = cur; i <= last; ++i) {
            const bool clears = i == last && !(lastLevel && newLevelEmpty);
            queueFill(i, start, 1, clears);
            start = 0;
            queued = true;
        }
        cur = 1;
    }
    for (int i = cur; i < next.step; ++i) {
        queueFill(i, start, 1, false);
        start = 0;
        queued = true;
    }
    const double from = queued ? 0 : start;
    // Skipped when the new fraction is zero or when neither step nor fraction has changed.
    if (next.fraction > 0 && !(from == next.fraction && cur == next.step)) queueFill(next.step, from, next.fraction, false);
    queue_.start(std::move(onComplete));
}

void XpBar::onRemove() {
    // The queue and the transitions need the runtime, which may already be gone at teardown; the
    // subscription belongs to the model and is dropped either way.
    if (platform::Runtime::exists()) {
        queue_.cancel();
        platform::runtime().transitions().cancelTag(teaserTag_);
    }
    if (params_.model) params_.model->step.unsubscribe(this);
    Group::onRemove();
}

}  // namespace game::view::element::card::component
