#pragma once
// An owned card's progress within its level as a row of steps, each shown through one shared mask
// that slides left by the unfilled part; a gain animates step by step across level-ups. With
// teasers the bar blinks the filled part of the step in progress, then its unfilled rest.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/helper/TransitionQueue.h"
#include "game/model/card/Inventory.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::card::component {

struct XpBarParams {
    std::shared_ptr<model::card::Inventory> model;
    bool isBig = false;
    bool shouldShowTeasers = false;
    bool shouldUpdateImplicitly = false;
};

class XpBar : public platform::Group {
public:
    static constexpr double FULL_STEP_MS = 700;
    static constexpr int BONUS_BLINKS = 3;
    static constexpr double TEASER_FADE_MS = 400;
    // At most this many full level cycles are animated for any jump in level.
    static constexpr int MAX_LEVEL_CYCLES = 3;
    // Step images a bar holds at most, whatever the server's stepMax.
    static constexpr int MAX_STEPS = 64;

    static std::shared_ptr<XpBar> create(XpBarParams params);
    explicit XpBar(XpBarParams params);

    void animateChange(const std::shared_ptr<model::card::Inventory>& newCardModel, std::function<void()> onComplete = {});

    // The state read at construction.
    int step = 1, stepMax = 1;
    double fraction = 0;
    double level = 0;

    double stepWidth() const { return stepW_; }
    const std::vector<std::shared_ptr<platform::Image>>& stepImages() const { return steps_; }
    const std::shared_ptr<platform::Image>& upgradeTeaser() const { return upgradeTeaser_; }
    const std::shared_ptr<platform::Image>& bonusTeaser() const { return bonusTeaser_; }
    // The mask offset that shows the left fraction f of a step.
    double maskOffset(double f) const { return stepW_ * (f - 1); }

    // Draws the steps with s in progress at fraction f (s 0 hides all).
    void drawSteps(int s, double f);

    const char* typeName() const override { return "card.component.XpBar"; }

protected:
    void build();
    void onRemove() override;

private:
    void hideTeasers();
    void startBonusTeaser();
    void startUpgradeTeaser();
    void moveTeaser(const std::shared_ptr<platform::Image>& teaser);
    void queueFill(int stepIndex, double from, double to, bool clears);

    XpBarParams params_;
    std::string folder_;
    double stepW_ = 0, stepH_ = 0, firstX_ = 0, firstY_ = 0, gap_ = 0;
    std::vector<std::shared_ptr<platform::Image>> steps_;
    std::shared_ptr<platform::Image> upgradeTeaser_, bonusTeaser_;
    std::string teaserTag_;
    core::helper::TransitionQueue queue_;
};

}  // namespace game::view::element::card::component
