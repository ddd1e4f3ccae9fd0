/*
 * Draws a level emblem and an experience bar, either of which can be switched off, and can count a
 * gain up step by step. Options are merged with defaults before building, because building and
 * drawing read them without checking. Each draw goes through one method that replaces the texts
 * and records the state shown; the count starts from that record and feeds its steps back through
 * the same method. After removal a flag stops both drawing and counting.
 */
#include "game/view/element/account/WithXp.h"
#include "core/AssetLoader.h"

#include <algorithm>
#include <cmath>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/animator/Binding.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"

namespace game::view::element::account {
namespace {
constexpr double EMBLEM_W = 62, EMBLEM_H = 61, BAR_Y = 17;

std::string digits(double v) { return core::widget::Text::numberText(v); }
}  // namespace

// For layouts ("type": "class"); an optional first argument holds the options record.
ORV_REGISTER_CLASS("game.view.element.account.WithXp", platform::DisplayObject,
                   [](const core::animator::ClassArguments& a) -> platform::DisplayObjectPtr {
                       // A missing argument or one with no JSON form falls back to an empty
                       // record, and so to the defaults.
                       const auto record = a.empty() ? std::nullopt : core::animator::toJson(a.front());
                       return WithXp::create(WithXpOptions::fromJson(record.value_or(nlohmann::json::object())));
                   });

// Entries of the wrong type count as absent: "showXp": 1 is not a boolean, so a later mergeOver
// fills it in. A value that is not an object gives all options absent.
WithXpOptions WithXpOptions::fromJson(const nlohmann::json& r) {
    WithXpOptions o;
    if (!r.is_object()) return o;
    auto flag = [&r](const char* k) -> std::optional<bool> {
        auto it = r.find(k);
        if (it == r.end() || !it->is_boolean()) return std::nullopt;
        return it->get<bool>();
    };
    auto number = [&r](const char* k) -> std::optional<double> {
        auto it = r.find(k);
        if (it == r.end() || !it->is_number()) return std::nullopt;
        return it->get<double>();
    };
    o.showLevel = flag("showLevel");
    o.showXp = flag("showXp");
    o.interactive = flag("interactive");
    o.x = number("x");
    o.y = number("y");
    return o;
}

// Values already set win and only gaps are filled: showXp false over showLevel true and showXp
// true gives showLevel true and showXp false. It changes this object and returns it, so calls can
// be chained.
WithXpOptions& WithXpOptions::mergeOver(const WithXpOptions& d) {
    if (!showLevel) showLevel = d.showLevel;
    if (!showXp) showXp = d.showXp;
    if (!interactive) interactive = d.interactive;
    if (!x) x = d.x;
    if (!y) y = d.y;
    return *this;
}

std::shared_ptr<WithXp> WithXp::create(WithXpOptions options) {
    auto display = platform::makeDisplayObject<WithXp>();
    display->options = options.mergeOver({.showLevel = true, .showXp = true, .interactive = false});
    display->build();
    return display;
}

void WithXp::build() {
    // Prefix for this display's timer tags.
    timerTag = core::helper::generateId();
    double barX = 0;
    if (*options.showLevel) {
        emblem = core::AssetLoader::instance().newImageRect("game/assets/img/ui/account/xp/wappen.png", EMBLEM_W, EMBLEM_H);
        // The bar starts at 62 - 23 = 39, so its first 23 lie under the emblem. Without an emblem
        // it starts at 0.
        barX = EMBLEM_W - 23;
    }
    if (*options.showXp) {
        barBackground = core::AssetLoader::instance().newImageRect("game/assets/img/ui/account/xp/background.png", BAR_WIDTH, BAR_HEIGHT);
        barBackground->x = barX;
        barBackground->y = BAR_Y;
        insert(barBackground);
        fill = FillFrame::create("game/assets/img/ui/account/xp/fill.png", BAR_WIDTH, BAR_HEIGHT);
        fill->x = barX;
        fill->y = BAR_Y;
        // Empty until the first show supplies values.
        fill->setShownWidth(0);
        insert(fill);
    }
    if (emblem) insert(emblem);  // in front of the bar's left end
    if (*options.interactive) makeInteractive();
}

void WithXp::makeInteractive() {
    // A second request keeps the existing handler, so one tap does not open the overlay twice. It
    // can come from the options at build time and again from a subclass's init.
    if (tapHandler) return;
    tapHandler = std::make_unique<core::TouchHandler>(shared_from_this());
    tapHandler->addTouchListener("onTap", [](const core::TouchEvent&) {
        // The application is looked up at the time of the tap; without one, or without a view, the
        // tap has no effect but still counts as handled.
        if (auto app = core::gameApplication(); app && app->view) {
            core::application::layer::OverlayOptions o;
            o.params = {{"startX", 0}, {"startY", 0}};
            o.time = 0;
            app->view->showOverlay("account.AccountInfo", o);
        }
        return true;
    });
}

void WithXp::show(const LevelXp& state) {
    // A late call from a subscription or timer must not add texts to a removed display.
    if (removed) return;
    if (*options.showLevel) {
        if (levelNumber) levelNumber->removeSelf();
        levelNumber = core::widget::Number::create(digits(state.level), {.width = EMBLEM_W,
                                                                          .height = 30,
                                                                          .x = 2,
                                                                          .y = BAR_Y,
                                                                          .fontSize = "header3",
                                                                          .fontColor = "beige",
                                                                          .verticalAlign = "center",
                                                                          .horizontalAlign = "center",
                                                                          .borderColor = "black"});
        insert(levelNumber);
    }
    if (*options.showXp) {
        // A maximum of 0 or less shows an empty fill.
        fill->setShownWidth(state.xpMax > 0 ? std::floor(BAR_WIDTH * state.xp / state.xpMax) : 0);
        if (xpText) xpText->removeSelf();
        xpText = core::widget::Text::create(digits(state.xp) + " / " + digits(state.xpMax),
                                            {.width = BAR_WIDTH,
                                             .height = BAR_HEIGHT,
                                             .x = barBackground->x,
                                             .y = BAR_Y,
                                             .fontSize = "header4",
                                             .fontColor = "beige",
                                             .verticalAlign = "center",
                                             .horizontalAlign = "center"});
        insert(xpText);
        // The experience text was inserted after the level number and would lie over it.
        if (levelNumber) levelNumber->toFront();
    }
    // Remembered as the starting point for animateGain and for each of its ticks.
    shown = state;
}

void WithXp::setLevelXp(double level, double xp, double xpMax) { show({level, xp, xpMax}); }

void WithXp::animateGain(double newLevel, double newXp, double newXpMax, double xpGained,
                         std::function<void()> onComplete) {
    const LevelXp target{newLevel, newXp, newXpMax};
    // If nothing has been shown yet, the count starts from a default LevelXp.
    const LevelXp from = shown.value_or(LevelXp{});
    const bool below = target.level < from.level || (target.level == from.level && target.xp < from.xp);
    const bool reached = target.level == from.level && target.xp == from.xp;
    const bool finite = std::isfinite(newLevel) && std::isfinite(newXp) && std::isfinite(newXpMax) && std::isfinite(xpGained);
    // A target already on display still takes the timer path, so its onComplete comes with the
    // first tick and not inside this call. In the other cases here the target is drawn at once and
    // onComplete runs before returning.
    if (!reached && (!finite || xpGained <= 0 || below)) {
        // Such a count could never reach its target.
        show(target);
        if (onComplete) onComplete();
        return;
    }
    // Rounding up keeps the step at 1 or more for any positive gain, so the count always advances;
    // a larger gain takes larger steps instead of many more ticks.
    const double step = std::ceil(xpGained / GAIN_TICKS);
    // The timer must not keep a removed display alive, so each tick locks this pointer anew.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // The added id gives each count its own tag, so ending one does not cancel another on the same
    // display.
    const std::string tag = timerTag + "_" + core::helper::generateId();
    core::timer().performWithDelay(
        TICK_MS,
        [weak, target, step, onComplete, tag](const platform::TimerEvent&) {
            auto self = std::dynamic_pointer_cast<WithXp>(weak.lock());
            // A display that went away ends its count without calling onComplete.
            if (!self || self->removed) {
                core::timer().cancel(tag);
                return;
            }
            // Each tick continues from what is on display. With a step of 10, going from level 1
            // at 90 / 100 to level 2 at 20 / 150 shows 100 / 100, then level 2 at 10 / 150, then
            // 20 / 150; the fourth tick finds the target and completes.
            LevelXp s = self->shown.value_or(LevelXp{});
            // Tested before stepping, so the final numbers stand for one tick before onComplete
            // runs.
            if (s.level == target.level && s.xp == target.xp) {
                core::timer().cancel(tag);
                if (onComplete) onComplete();
                return;
            }
            // The next level, or the target's when it lies less than a whole level above.
            if (s.xp == s.xpMax && s.level < target.level) s = {std::min(s.level + 1, target.level), 0, target.xpMax};
            // On the target level the count stops at the target's experience; below it, at the
            // level's maximum, which lets the next tick move up. Levels passed on the way use the
            // target's maximum, since theirs are not known here.
            if (s.level == target.level) s = {s.level, std::min(s.xp + step, target.xp), target.xpMax};
            else s = {s.level, std::min(s.xp + step, s.xpMax), s.xpMax};
            self->show(s);
        },
        0, tag);
}

void WithXp::finalize() {
    // Set first, so that show and any pending tick see the removal.
    removed = true;
    tapHandler.reset();
    if (levelNumber) levelNumber->removeSelf();
    if (xpText) xpText->removeSelf();
}

void WithXp::onRemove() {
    // The call is virtual: a subclass releases its own ties first and then calls this class's
    // version, all before the group's removal.
    finalize();
    Group::onRemove();
}

}  // namespace game::view::element::account
