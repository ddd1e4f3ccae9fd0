/*
 * Turns the matchmaking state of the PvP model into a layout and sends the player's answers to the
 * controllers. onCreate builds once and then subscribes to the two observables; each change throws
 * the layout away and builds a new one. Button presses go to the combat or PvP controller, and
 * their error callbacks come back to showError. The error line lives outside the layout, so it
 * survives a rebuild. Callbacks hold the overlay weakly, because an answer can arrive after it is
 * gone.
 */
#include "game/view/overlay/combat/PvpWaiting.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/controller/Combat.h"
#include "game/controller/Pvp.h"
#include "game/model/Pvp.h"
#include "game/model/Translate.h"
#include "platform/display/Display.h"
#include "platform/engine/Engine.h"

namespace game::view::overlay::combat {

ORV_REGISTER_CLASS("game.view.overlay.combat.PvpWaiting", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<PvpWaiting>(); });

namespace {
std::shared_ptr<model::Pvp> pvpModel() {
    auto game = core::gameApplication();
    return game ? game->getModel<model::Pvp>("pvp") : nullptr;
}

// Does nothing when no engine is running, so the hide and destroy steps can call it at any time.
void keepScreenOn(bool on) {
    if (platform::Engine::exists()) platform::Engine::current().device().setScreenAwake(on);
}

// Distance from the middle of the display to the error line, before its gap. It has to follow the
// box in the layout file if that changes height.
constexpr double BOX_HALF_HEIGHT = 160;
}  // namespace

PvpWaiting::PvpWaiting() {
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

// A level offer counts only while level matching is still off; once the flag is set,
// "LevelMatching" falls through to no offer. The "AI" offer ignores the flag. The kind returned
// here decides in accept which request is sent.
std::optional<PvpWaiting::Offer> PvpWaiting::offerFor(const std::optional<std::string>& state, bool matchingLevel) {
    if (state == "LevelMatching" && !matchingLevel)
        return Offer{model::translate("pvp", "level_matching_description"), model::translate("pvp", "level_matching_button"), "level"};
    if (state == "AI") return Offer{model::translate("pvp", "ai_matching_description"), model::translate("pvp", "ai_matching_button"), "ai"};
    return std::nullopt;
}

void PvpWaiting::onCreate(OverlayEvent& event) {
    Abstract::onCreate(event);
    rebuild();
    follow();
}

// Keeps weak handles to the two observables, so stopFollowing can unsubscribe without looking the
// model up again. Without a model the overlay stays as first built.
void PvpWaiting::follow() {
    auto pvp = pvpModel();
    if (!pvp) return;
    state = decltype(state)(&pvp->state);
    isMatchingLevel = decltype(isMatchingLevel)(&pvp->isMatchingLevel);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto again = [weak] {
        auto self = std::static_pointer_cast<PvpWaiting>(weak.lock());
        if (self && !self->isRemoved()) self->rebuild();
    };
    // The subscriptions are keyed by this, the same key stopFollowing passes to unsubscribe.
    pvp->state.subscribe([again](const auto&, const auto&) { again(); }, this, false);
    pvp->isMatchingLevel.subscribe([again](const bool&, const bool&) { again(); }, this, false);
}

// Can run more than once: after the reset both handles are empty and the null checks skip them.
void PvpWaiting::stopFollowing() {
    if (auto* o = state.get()) o->unsubscribe(this);
    if (auto* o = isMatchingLevel.get()) o->unsubscribe(this);
    state.reset();
    isMatchingLevel.reset();
}

// Safe to call repeatedly, since the previous layout is removed before a new one goes in. Without
// a PvP model it shows the plain search with no offer.
void PvpWaiting::rebuild() {
    if (layout) layout->removeSelf();
    layout.reset();
    auto pvp = pvpModel();
    const std::optional<std::string> current = pvp ? pvp->state.get() : std::nullopt;
    const bool matchingLevel = pvp && pvp->isMatchingLevel.get();
    const auto offer = offerFor(current, matchingLevel);

    // The button closures are stored in the layout, which this overlay owns, so a strong pointer
    // to the overlay would form a cycle.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<PvpWaiting>(weak.lock()); };
    core::animator::DataBinding binding;
    binding["global"]["searchText"] = model::translate("pvp", "searching");
    binding["global"]["matchingEnabledText"] = model::translate("pvp", "level_matching_enabled");
    binding["cancelButton1"]["buttonOptions"] =
        core::animator::BindingValues{{"text", model::translate("general", "cancel")},
                                      {"color", std::string("red")},
                                      {"onPress", std::function<void()>([self] {
                                           if (auto s = self()) s->cancel();
                                       })}};
    if (offer) {
        // The closure outlives the local offer, so it needs its own copy of the kind.
        const std::string kind = offer->kind;
        binding["acceptButton1"]["buttonOptions"] =
            core::animator::BindingValues{{"text", offer->button}, {"onPress", std::function<void()>([self, kind] {
                                                                        if (auto s = self()) s->accept(kind);
                                                                    })}};
    }
    // Bound even without an offer, as an empty string.
    binding["specialOfferDescription1"]["offerDescriptionText"] = offer ? offer->description : std::string();
    layout = core::animator::Animator::create(LAYOUT, std::move(binding));
    searchGroup = offer ? "bigSearchGroup" : "smallSearchGroup";
    layout->instantiateAsset(searchGroup);
    // The suffix follows the search group's size. With the flag set, state "AI" gives
    // "levelMatchingEnabledGroupBig", while "LevelMatching" has no offer and gives
    // "levelMatchingEnabledGroupSmall".
    matchingEnabledGroup = matchingLevel ? std::string("levelMatchingEnabledGroup") + (offer ? "Big" : "Small") : "";
    if (!matchingEnabledGroup.empty()) layout->instantiateAsset(matchingEnabledGroup);
    layout->startEffectGroup("search");
    view->insert(layout);
    // The new layout was inserted last and would otherwise lie over an error line that is already
    // showing.
    if (errorText) errorText->toFront();
}

platform::DisplayObjectPtr PvpWaiting::getCancelButton() const { return layout ? layout->getDisplayObject("cancelButton1") : nullptr; }

platform::DisplayObjectPtr PvpWaiting::getAcceptButton() const { return layout ? layout->getDisplayObject("acceptButton1") : nullptr; }

std::string PvpWaiting::getOfferText() const {
    auto text = std::dynamic_pointer_cast<core::widget::Text>(layout ? layout->getDisplayObject("specialOfferDescription1") : nullptr);
    return text ? text->text : "";
}

void PvpWaiting::showError(const std::optional<std::string>& code) {
    if (errorText) errorText->removeSelf();
    // Three cases: no code means no answer came, an empty code gives the general error, and any
    // other code is used as a translation key. In the last case the general text with the code in
    // brackets is passed along too.
    std::string text = !code ? model::translate("pvp", "no_answer")
                       : code->empty() ? model::translate("pvp", "error")
                                       : model::translate("pvp", *code, nullptr, model::translate("pvp", "error") + " (" + *code + ")");
    const auto& display = platform::Display::current();
    constexpr double WIDTH = 520, HEIGHT = 40;
    errorText = core::widget::Text::create(text, {.width = WIDTH,
                                                 .height = HEIGHT,
                                                 .fontSize = "info",
                                                 .fontColor = "lightRed",
                                                 .verticalAlign = "center",
                                                 .horizontalAlign = "center"});
    errorText->x = (display.contentWidth() - WIDTH) / 2;
    // On a display 640 high the line starts at 320 + 160 + 8 = 488.
    errorText->y = display.contentHeight() / 2 + BOX_HALF_HEIGHT + 8;
    view->insert(errorText);
}

// Only sends the request. The overlay stays up meanwhile, and an error leaves the cancel button in
// place for another try.
void PvpWaiting::cancel() {
    auto game = core::gameApplication();
    auto combat = game ? game->getController<controller::Combat>("combat") : nullptr;
    if (!combat) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    combat->cancelPvp([weak](const std::optional<std::string>& code) {
        auto self = std::static_pointer_cast<PvpWaiting>(weak.lock());
        if (self && !self->isRemoved()) self->showError(code);
    });
}

void PvpWaiting::accept(const std::string& kind) {
    auto game = core::gameApplication();
    auto pvp = game ? game->getController<controller::Pvp>("pvp") : nullptr;
    if (!pvp) return;
    // Takes away the error of an earlier attempt before asking again; the reset also makes
    // getErrorText return an empty string.
    if (errorText) errorText->removeSelf();
    errorText.reset();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto onError = [weak](const std::optional<std::string>& code) {
        auto self = std::static_pointer_cast<PvpWaiting>(weak.lock());
        if (self && !self->isRemoved()) self->showError(code);
    };
    if (kind == "level") pvp->acceptLevelMatching(onError);
    else pvp->acceptAIMatching(onError);
}

void PvpWaiting::onShow(const OverlayEvent& event) {
    Abstract::onShow(event);
    keepScreenOn(true);
}

void PvpWaiting::beforeHide(const OverlayEvent& event) {
    keepScreenOn(false);
    Abstract::beforeHide(event);
}

// Switches the screen hold off again, for the case that the overlay is destroyed without having
// passed through beforeHide.
void PvpWaiting::onDestroy(const OverlayEvent& event) {
    stopFollowing();
    keepScreenOn(false);
    Abstract::onDestroy(event);
}

}  // namespace game::view::overlay::combat
