/*
 * Builds a spell's picture from layers and runs its tooltip as a small state machine. A hold
 * starts the fade-in; releasing during it fades the tooltip out again, while a completed fade-in
 * lays a touch catcher over the screen whose next ended touch closes the tooltip. Highlight,
 * selection and dimming are independent of this and can be switched at any time after build.
 * onRemove takes back what reaches beyond the icon: transitions, listeners and the catcher.
 */
#include "game/view/element/spell/Icon.h"
#include "core/AssetLoader.h"

#include "core/ProgrammingError.h"
#include "core/helper.h"
#include "core/helper/stringHelper.h"
#include "game/view/element/card/Support.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::spell {

namespace {
constexpr const char* DESATURATE = "filter.desaturate";
}

std::shared_ptr<Icon> Icon::create(std::shared_ptr<model::hero::Spell> model, bool hideMana,
                                   const std::string& tooltipLocation, double manaScale) {
    if (!model) throw core::ProgrammingError("spell.Icon: a spell model is required");
    auto icon = platform::makeDisplayObject<Icon>();
    // Marks this icon's dimming transitions so that onRemove can cancel them as a group.
    icon->transitionTag = core::helper::generateId();
    icon->model = std::move(model);
    icon->hideMana = hideMana;
    icon->tooltipLocation = tooltipLocation;
    icon->manaScale = manaScale;
    // Comes last because build reads the model and the settings assigned above.
    icon->build();
    return icon;
}

void Icon::build() {
    frame = card::image("game/assets/img/ui/spell/spell_rahmen.png", SIZE, SIZE);
    insert(frame);
    image = card::image(card::idImagePath("game/assets/img/spell/", static_cast<double>(model->id), "jpg"), SIZE, SIZE);
    // The scale fits the mask to the icon: 90 / 144 = 0.625 on both axes.
    setImageMask("game/assets/img/spell/mask.jpg", SIZE / 144, SIZE / 144);
    insert(image);
    // For other locations touchHandler stays null, which is why later code tests it before use.
    if (tooltipLocation == "top" || tooltipLocation == "bottom") {
        touchHandler = std::make_shared<core::TouchHandler>(shared_from_this());
        // The icon owns the handler, so a strong pointer in the listener would keep both alive in
        // a cycle.
        std::weak_ptr<Icon> weak = std::static_pointer_cast<Icon>(shared_from_this());
        touchHandler->addTouchListener("onHold", [weak](const core::TouchEvent& e) {
            auto self = weak.lock();
            return self ? self->onHold(e) : false;
        });
    }
    if (!hideMana) {
        mana = card::component::Mana::create(model->mana.get(), "white");
        mana->xScale = mana->yScale = manaScale;
        insert(mana);
    }
    // The lock is read once, here; a later change in the model does not alter a built icon.
    if (model->locked.get()) {
        if (hideMana) {
            auto circle = platform::Circle::create(SIZE / 2);
            circle->setFillColor(0, 0, 0, 1);
            circle->alpha = 0.7;
            lockDarkening_ = circle;
        } else {
            lockDarkening_ = card::image("game/assets/img/ui/spell/dimming.png", 90, 89);
        }
        insert(lockDarkening_);
        // Centred: (90 - 39) / 2 puts the lock at 25.5 on both axes.
        locked = card::image("game/assets/img/ui/spell/locked.png", 39, 39, (SIZE - 39) / 2, (SIZE - 39) / 2);
        insert(locked);
    }
}

void Icon::setImageMask(const std::string& newMask, double scaleX, double scaleY) {
    if (!image) return;
    image->setMask(core::AssetLoader::instance().newMask(newMask).string());
    image->maskScaleX = scaleX;
    image->maskScaleY = scaleY;
}

// Asking for the current state again does nothing, so a running effect is not restarted.
void Icon::setHighlight(bool state) {
    if (state) {
        if (highlight) return;
        highlight = effect::combat::SpellHighlight::create();
        highlight->x = -16;
        highlight->y = -15;
        highlight->xScale = highlight->yScale = 1.1;
        insert(1, highlight);
        highlight->run(false);
    } else if (highlight) {
        highlight->removeSelf();
        highlight.reset();
    }
}

void Icon::setSelection(bool state) {
    if (state) {
        if (selection) return;
        selection = effect::combat::SpellSelected::create();
        selection->x = -6;
        selection->y = -6;
        // The frame's index is looked up on the spot, since a highlight inserted at index 1 may
        // have shifted it.
        const int frameIndex = indexOf(frame.get()).value_or(0);
        insert(frameIndex + 1, selection);
        selection->run();
    } else if (selection) {
        selection->removeSelf();
        selection.reset();
    }
}

// The darker tint applies at once, while the loss of colour fades over DIM_MS.
void Icon::setDimming(bool isDimmed) {
    if (mana) mana->setDimming(isDimmed);
    const float f = isDimmed ? static_cast<float>(DIM_AMOUNT) : 1.0f;
    image->fill.r = image->fill.g = image->fill.b = f;
    // setFilter puts a new filter on the picture, so the present intensity is carried over.
    // Undimming from 0.6 then fades from 0.6 to 0 instead of starting at 0; without an earlier
    // filter it starts at 0.
    double current = 0;
    if (image->filter() && image->filter()->name == DESATURATE) {
        auto it = image->filter()->params.find("intensity");
        if (it != image->filter()->params.end()) current = it->second;
    }
    image->setFilter({DESATURATE, {{"intensity", static_cast<float>(current)}}});
    platform::TransitionParams p;
    p.properties = {{"fill.effect.intensity", isDimmed ? DIM_AMOUNT : 0.0}};
    p.time = DIM_MS;
    p.tag = transitionTag;
    platform::runtime().transitions().to(image, p);
}

bool Icon::onHold(const core::TouchEvent& event) {
    if (!canShowTooltip || tooltip) return true;
    holdTouchId_ = event.id;
    // With the focus set, the release of this touch reaches the icon even if the finger has moved
    // off it.
    if (platform::Display::exists()) platform::Display::current().input().setFocus(shared_from_this(), event.id);
    showTooltip();
    return true;
}

// Registered only during the fade-in, so it handles an early release; it also gives back the focus
// taken in onHold.
bool Icon::onEnd(const core::TouchEvent& event) {
    if (touchHandler) touchHandler->removeTouchListener("onEnd");
    if (platform::Display::exists()) platform::Display::current().input().setFocus(nullptr, event.id);
    hideTooltip();
    return true;
}

bool Icon::showTooltip() {
    if (tooltip) return false;
    const std::string key = core::helper::stringHelper::fillZero(model->id);
    // The last argument is the side opposite to where the tooltip lies, the one facing the icon.
    tooltip = element::Tooltip::create(card::translate("spellName", key), card::translate("spellDescription", key, model->values.get()),
                                 tooltipLocation == "top" ? "bottom" : "top");
    insert(tooltip);
    // Centred on the icon: a tooltip 200 wide starts at (90 - 200) / 2 = -55. It ends at the
    // icon's top edge or starts at its bottom edge, 90.
    tooltip->setPosition((SIZE - tooltip->width()) / 2, tooltipLocation == "top" ? -tooltip->height() : SIZE);
    tooltip->alpha = 0;
    tooltipState_ = "fadingIn";
    std::weak_ptr<Icon> weak = std::static_pointer_cast<Icon>(shared_from_this());
    if (touchHandler)
        touchHandler->addTouchListener("onEnd", [weak](const core::TouchEvent& e) {
            auto self = weak.lock();
            return self ? self->onEnd(e) : false;
        });
    platform::TransitionParams p;
    p.properties = {{"alpha", 1}};
    p.time = TOOLTIP_FADE_MS;
    p.onComplete = [weak] {
        auto self = weak.lock();
        // If hiding has begun meanwhile, the state is no longer "fadingIn" and no catcher may be
        // laid.
        if (!self || self->isRemoved() || self->tooltipState_ != "fadingIn") return;
        // From here on the catcher closes the tooltip, so lifting the holding finger must no
        // longer do so.
        if (self->touchHandler) self->touchHandler->removeTouchListener("onEnd");
        self->tooltipState_ = "shown";
        self->layTouchCatcher();
    };
    tooltipTransition = platform::runtime().transitions().to(tooltip, p);
    return true;
}

// Returns false when there is nothing to hide or hiding already runs. The tooltip pointer stays
// set until the fade ends, so a new hold cannot open a second one meanwhile.
bool Icon::hideTooltip() {
    if (!tooltip || tooltipState_ == "fadingOut") return false;
    auto& transitions = platform::runtime().transitions();
    if (tooltipTransition) transitions.cancel(tooltipTransition);
    tooltipState_ = "fadingOut";
    std::weak_ptr<Icon> weak = std::static_pointer_cast<Icon>(shared_from_this());
    // The callback keeps its own pointer, removes exactly that tooltip and resets the icon's
    // fields only if they still refer to it.
    auto shown = tooltip;
    platform::TransitionParams p;
    p.properties = {{"alpha", 0}};
    p.time = TOOLTIP_FADE_MS;
    p.onComplete = [weak, shown] {
        shown->removeSelf();
        auto self = weak.lock();
        if (!self || self->tooltip != shown) return;
        self->tooltip.reset();
        self->tooltipState_ = "none";
    };
    tooltipTransition = transitions.to(tooltip, p);
    return true;
}

// Covers the whole content area from the stage, so a touch anywhere closes the tooltip. Both
// listeners return true to keep touches and taps from the objects below.
void Icon::layTouchCatcher() {
    if (!platform::Display::exists()) return;
    auto& display = platform::Display::current();
    removeTouchCatcher();
    catcher_ = platform::Rect::create(display.contentWidth(), display.contentHeight());
    catcher_->alpha = 0.01;
    std::weak_ptr<Icon> weak = std::static_pointer_cast<Icon>(shared_from_this());
    catcher_->addEventListener("touch", [weak](const platform::DisplayEvent& e) {
        if (e.phase == "ended") {
            if (auto self = weak.lock()) {
                self->removeTouchCatcher();
                self->hideTooltip();
            }
        }
        return true;
    });
    catcher_->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    display.stage()->insert(catcher_);
}

void Icon::removeTouchCatcher() {
    if (!catcher_) return;
    // The field is emptied before the removal, and the local pointer keeps the rectangle alive
    // until removeSelf returns, even when called from its own touch listener.
    auto c = std::move(catcher_);
    catcher_.reset();
    c->removeSelf();
}

void Icon::onRemove() {
    // The catcher lies on the stage, outside the icon: it goes with the icon.
    removeTouchCatcher();
    if (platform::Runtime::exists()) {
        auto& transitions = platform::runtime().transitions();
        transitions.cancelTag(transitionTag);
        // The tooltip's fades carry no tag, so cancelTag does not reach them.
        if (tooltipTransition) transitions.cancel(tooltipTransition);
    }
    if (touchHandler) {
        touchHandler->removeTouchListener("onHold");
        touchHandler->removeTouchListener("onEnd");
    }
    Group::onRemove();
}

}  // namespace game::view::element::spell

#include <any>

#include "core/ClassRegistry.h"

namespace game::view::element::spell {

// Layouts build it with (spell model[, hideMana[, tooltipLocation]]).
ORV_REGISTER_CLASS("game.view.element.spell.Icon", platform::DisplayObject,
                   [](const std::vector<std::any>& args) -> std::shared_ptr<platform::DisplayObject> {
                       // The pointer form of any_cast gives null on a type mismatch, so an
                       // unexpected argument leaves the default in place. The mana scale cannot be
                       // passed and stays at 0.8.
                       std::shared_ptr<model::hero::Spell> spell;
                       bool hide = false;
                       std::string location = "none";
                       if (!args.empty())
                           if (const auto* p = std::any_cast<std::shared_ptr<model::hero::Spell>>(&args[0])) spell = *p;
                       if (args.size() > 1)
                           if (const auto* j = std::any_cast<nlohmann::json>(&args[1]); j && j->is_boolean()) hide = *j;
                       if (args.size() > 2)
                           if (const auto* j = std::any_cast<nlohmann::json>(&args[2]); j && j->is_string())
                               location = j->get<std::string>();
                       if (!spell) return platform::Group::create();  // a hero with fewer spells
                       return Icon::create(spell, hide, location);
                   });

}  // namespace game::view::element::spell
