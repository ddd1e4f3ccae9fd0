/*
 * Plays one card reveal as a chain of timers and transitions, each step starting the next.
 * onCreate reads the parameters, onShow brings in the card, and present branches into presentNew
 * or presentComparison; the comparison goes on to startFusion, and both routes finish in showOk.
 * revealIsInProgress and fusionIsInProgress tell onTap which stretch may be skipped, so they must
 * be set and cleared exactly where the chain changes phase. Transitions started through to() share
 * one tag and the pending wait sits in presentationTimer, which lets cancelAll stop them before a
 * skip or on destruction. Delayed steps hold weak pointers, so a pending one does not keep the
 * overlay alive.
 */
#include "game/view/overlay/booster/RevealCard.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/widget/Text.h"
#include "game/controller/Tutorial.h"
#include "game/model/Translate.h"
#include "game/view/effect/Features.h"
#include "game/view/element/button/Text.h"
#include "game/view/element/card/Big.h"
#include "game/view/element/card/component/XpBar.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::overlay::booster {

ORV_REGISTER_CLASS("game.view.overlay.booster.RevealCard", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<RevealCard>(); });

namespace {
// Does nothing when there is no tutorial controller, so the reveal can send its events without
// checking first.
void trigger(const char* name) {
    if (auto tutorial = controller::Tutorial::ofGame()) tutorial->customTrigger(name);
}
double centreX() { return platform::Display::current().contentWidth() / 2; }
double centreY() { return platform::Display::current().contentHeight() / 2; }
// The text starts at alpha 0; whoever creates one must fade it in or set its alpha, or it stays
// unseen.
std::shared_ptr<core::widget::Text> label(const std::string& key) {
    auto t = core::widget::Text::create(model::translate("booster", key), {.fontSize = "header2", .fontColor = "beige"});
    t->alpha = 0;
    return t;
}
}  // namespace

// Tapping beside the card and the close button are both off, so the player leaves through the OK
// button that showOk creates. The tutorial entries are lambdas because the card and buttons do not
// exist yet here; each reads its member at the moment it is asked.
RevealCard::RevealCard() {
    options.closeOnTapEmpty = false;
    options.backgroundAlpha = 0.84;
    options.closeButton = false;
    extendTutorialData({{"drawn", [this] { return core::helper::tutorialHelper::TutorialMember(drawn); }},
                        {"okButton", [this] { return core::helper::tutorialHelper::TutorialMember(okButton); }},
                        {"fusionButton", [this] { return core::helper::tutorialHelper::TutorialMember(fusionButton); }}});
}

void RevealCard::onCreate(OverlayEvent& event) {
    params = event.params.is_object() ? event.params : nlohmann::json::object();
    // The card data comes from a function passed under "info", called once here. Without that
    // function info keeps its default, and onShow builds no card when info.drawn is empty.
    if (auto source = general::typedCallbackOf<std::function<controller::BoosterCardInfo()>>(params, "info")) info = source();
    // Reads a numeric parameter; a missing key or a value of another type gives the fallback
    // instead of throwing.
    auto number = [this](const char* key, double fallback) {
        auto it = params.find(key);
        return it != params.end() && it->is_number() ? it->get<double>() : fallback;
    };
    index = static_cast<int>(number("index", 1));
    startX = number("startX", 0);
    startY = number("startY", 0);
    startScale = number("startScale", 0.5);
    afterReveal = general::callbackOf(params, "afterReveal");
    // The object's address keeps the tag different between reveals that are alive at the same
    // time, so cancelAll of one does not stop the transitions of another.
    tag = "booster.RevealCard." + std::to_string(reinterpret_cast<std::uintptr_t>(this));
}

// Takes the parameters by value, so a caller can reuse one set for several objects while the tag
// is written into the copy. A null object is skipped, which lets callers pass optional labels
// unchecked. A transition started around this method would escape cancelAll.
void RevealCard::to(const platform::DisplayObjectPtr& object, platform::TransitionParams p) {
    if (!object) return;
    p.tag = tag;
    platform::runtime().transitions().to(object, std::move(p));
}

// Must run before the next phase starts its own transitions, because those carry the same tag and
// would be stopped too. Timer callbacks reset presentationTimer when they fire, so normally only a
// pending handle is cancelled here.
void RevealCard::cancelAll() {
    platform::runtime().transitions().cancelTag(tag);
    if (presentationTimer) platform::runtime().timers().cancel(*presentationTimer);
    presentationTimer.reset();
}

// Scale at which the card is 500 units high: a card of height 400 gets 500 / 400 = 1.25. The owned
// card and the fusion result use the same scale as the drawn one.
double RevealCard::presentationScale() const { return drawn ? 500 / drawn->getHeight() : 1; }

void RevealCard::onShow(const OverlayEvent&) {
    // A second show event must not insert another card or restart the chain.
    if (shown) return;
    shown = true;
    trigger("onCardRevealing");
    if (!info.drawn) return;
    drawn = element::card::Big::create(info.drawn, true);
    drawn->showBack();
    drawn->x = startX;
    drawn->y = startY;
    drawn->xScale = drawn->yScale = startScale;
    view->insert(drawn);
    std::weak_ptr<RevealCard> weak = std::static_pointer_cast<RevealCard>(shared_from_this());
    // Timeline from here: 200 ms wait, then the flip (800 ms) and the move (200 ms delay plus 800
    // ms) start together. The move ends at 1200 ms, and after PRESENTATION_DELAY_MS the
    // presentation follows at 1800 ms.
    presentationTimer = platform::runtime().timers().performWithDelay(200, [weak](const platform::TimerEvent&) {
        auto s = weak.lock();
        if (!s || !s->drawn) return;
        s->presentationTimer.reset();
        // The turn direction depends on the position in the pack: the card with index 1 turns from
        // the right, the others from the left.
        if (s->drawn->side != "front") s->drawn->flip(800, s->index == 1 ? "fromRight" : "fromLeft");
        platform::TransitionParams move;
        // The target scale is 1, so the unscaled width and height are enough to centre the card;
        // later phases multiply them by their scale.
        move.properties = {{"x", centreX() - s->drawn->getWidth() / 2},
                           {"y", centreY() - s->drawn->getHeight() / 2},
                           {"xScale", 1},
                           {"yScale", 1}};
        move.time = 800;
        move.delay = 200;
        move.transition = "outBounce";
        move.onComplete = [weak] {
            auto s = weak.lock();
            if (!s) return;
            // Skipping opens only now, with the card already in the centre. Taps during the flip
            // and the move are swallowed by onTap without effect.
            s->revealIsInProgress = true;
            s->presentationTimer = platform::runtime().timers().performWithDelay(
                PRESENTATION_DELAY_MS, [weak](const platform::TimerEvent&) {
                    if (auto s = weak.lock()) {
                        s->presentationTimer.reset();
                        s->present(true);
                    }
                });
        };
        s->to(s->drawn, move);
    });
}

// Reports the tap as handled in every phase, also when there is nothing to skip.
bool RevealCard::onTap(const core::TouchEvent&) {
    if (revealIsInProgress) {
        // Stops the waiting timer first; otherwise it would call present a second time after the
        // skip.
        cancelAll();
        if (drawn) {
            // Puts the card into the state the flip and move lead to, because present starts from
            // a centred, open card.
            if (drawn->side != "front") drawn->showFront();
            drawn->x = centreX() - drawn->getWidth() / 2;
            drawn->y = centreY() - drawn->getHeight() / 2;
            drawn->xScale = drawn->yScale = 1;
        }
        present(false);
    } else if (fusionIsInProgress) {
        cancelAll();
        // cancelAll has to come before this: endFusion starts a fade with the shared tag, which
        // would be stopped right away in the other order.
        endFusion(false);
    }
    return true;
}

// Reached either from the timer or from a tap. Clearing the flag first makes a further tap fall
// through instead of presenting twice. Every action other than "added" takes the comparison route.
void RevealCard::present(bool animated) {
    revealIsInProgress = false;
    if (!drawn) return;
    if (info.action == "added") presentNew(animated);
    else presentComparison(animated);
    trigger("onCardRevealed");
}

void RevealCard::presentNew(bool animated) {
    drawn->showBanner(model::translate("general", "new"));
    const double s = presentationScale();
    platform::TransitionParams p;
    // Centres the card at its final scale: a width of 200 at scale 1.25 covers 250 units, so the
    // left edge goes 125 left of the centre. The card also ends 40 units above the vertical
    // centre.
    p.properties = {{"x", centreX() - drawn->getWidth() * s / 2},
                    {"y", centreY() - drawn->getHeight() * s / 2 - 40},
                    {"xScale", s},
                    {"yScale", s}};
    p.time = animated ? 800 : 100;
    p.transition = "inOutBack";
    to(drawn, p);
    // The delay equals the duration of the card's move, so the button begins to appear when the
    // card has arrived. After a skip it appears at 100 ms without a fade.
    showOk(animated ? 800 : 100, animated ? 400 : 0, true);
}

// Creates the OK button that closes the overlay. With sendShownOnPress the tutorial hears
// "onCardShown" after the press; without it, the event is sent when a timed fade-in ends.
void RevealCard::showOk(double delay, double time, bool sendShownOnPress) {
    std::weak_ptr<RevealCard> weak = std::static_pointer_cast<RevealCard>(shared_from_this());
    okButton = element::button::Text::create({.text = model::translate("general", "ok"), .onPress = [weak, sendShownOnPress] {
                                                  auto s = weak.lock();
                                                  // okButton is cleared on the first press, so another
                                                  // press stops here and the overlay is not closed
                                                  // twice.
                                                  if (!s || !s->okButton) return;
                                                  // The button owns this closure: keep both alive to the end.
                                                  const auto button = s->okButton;
                                                  s->okButton->removeSelf();
                                                  s->okButton = nullptr;
                                                  s->closeOverlay();
                                                  if (sendShownOnPress) trigger("onCardShown");
                                              }});
    okButton->x = centreX() - okButton->contentWidth() / 2;
    okButton->y = platform::Display::current().contentHeight() - 40 - okButton->contentHeight();
    okButton->alpha = 0;
    view->insert(okButton);
    platform::TransitionParams p;
    p.properties = {{"alpha", 1}};
    p.time = time;
    p.delay = delay;
    if (!sendShownOnPress && time > 0) p.onComplete = [] { trigger("onCardShown"); };
    to(okButton, p);
}

// Places the two cards either side of the centre with a gap of 80. With a scaled width w of 300,
// the drawn card runs from 340 to 40 left of the centre and the owned one from 40 to 340 right of
// it. Both use the drawn card's size.
void RevealCard::presentComparison(bool animated) {
    const double s = presentationScale();
    const double w = drawn->getWidth() * s, h = drawn->getHeight() * s;
    const double y = centreY() - h / 2 - 40;
    platform::TransitionParams move;
    move.properties = {{"x", centreX() - w - 40}, {"y", y}, {"xScale", s}, {"yScale", s}};
    move.time = animated ? 800 : 100;
    move.transition = "inOutBack";
    to(drawn, move);
    platform::TransitionParams fade;
    fade.properties = {{"alpha", 1}};
    fade.time = animated ? 800 : 100;
    // In the animated case the labels, the owned card and the button start to fade in at 600 ms,
    // while the drawn card is still finishing its 800 ms move.
    fade.delay = animated ? 600 : 0;
    auto drawnText = label("drawnCard");
    // Computed from the card's target position, not from drawn->x, because the card is still on
    // its way when the label is placed.
    drawnText->x = centreX() - w - 40 + (w - drawnText->contentWidth()) / 2;
    drawnText->y = y - 10 - drawnText->contentHeight();
    view->insert(drawnText);
    drawnLabel = drawnText;
    to(drawnText, fade);
    // Without an owned card its place stays empty, and startFusion later skips the missing card in
    // slide.
    if (info.current) {
        current = element::card::Big::create(info.current, true);
        current->x = centreX() + 40;
        current->y = y;
        current->xScale = current->yScale = s;
        current->alpha = 0;
        view->insert(current);
        to(current, fade);
    }
    auto currentText = label("existingCard");
    currentText->x = centreX() + 40 + (w - currentText->contentWidth()) / 2;
    currentText->y = drawnText->y;
    view->insert(currentText);
    currentLabel = currentText;
    to(currentText, fade);
    std::weak_ptr<RevealCard> weak = std::static_pointer_cast<RevealCard>(shared_from_this());
    fusionButton = element::button::Text::create({.text = model::translate("booster", "fuse"), .onPress = [weak] {
                                                      if (auto s = weak.lock()) s->startFusion();
                                                  }});
    fusionButton->x = centreX() - fusionButton->contentWidth() / 2;
    fusionButton->y = platform::Display::current().contentHeight() - 40 - fusionButton->contentHeight();
    fusionButton->alpha = 0;
    view->insert(fusionButton);
    to(fusionButton, fade);
}

// Needs the comparison to be on screen. The flag and the cleared fusionButton make repeated
// presses harmless: the second call returns here.
void RevealCard::startFusion() {
    if (fusionIsInProgress || !drawn || !fusionButton) return;
    fusionIsInProgress = true;
    // For "replaced" the drawn card goes over the owned one as they meet. This happens before the
    // result is inserted, so the result still lies above both.
    if (info.action == "replaced" && current) drawn->toFront();
    const double s = drawn->xScale;
    if (info.result) {
        // The result is built now but stays at alpha 0 at the meeting point, until the drawn
        // card's slide ends or endFusion shows it.
        result = element::card::Big::create(info.result, true);
        result->xScale = result->yScale = s;
        result->x = centreX() - result->getWidth() * s / 2;
        result->y = drawn->y;
        result->alpha = 0;
        view->insert(result);
        auto text = label("result");
        text->x = result->x + (result->getWidth() * s - text->contentWidth()) / 2;
        text->y = result->y - 10 - text->contentHeight();
        view->insert(text);
        resultLabel = text;
    }
    platform::TransitionParams out;
    out.properties = {{"alpha", 0}};
    out.time = 200;
    for (auto o : {platform::DisplayObjectPtr(fusionButton), drawnLabel, currentLabel}) {
        std::weak_ptr<platform::DisplayObject> w = o;
        auto p = out;
        // Holds the object weakly, as the member may be cleared or the object removed before the
        // fade ends.
        p.onComplete = [w] {
            if (auto x = w.lock()) x->removeSelf();
        };
        to(o, p);
    }
    fusionButton = nullptr;
    std::weak_ptr<RevealCard> weak = std::static_pointer_cast<RevealCard>(shared_from_this());
    // Slides a card to the centre, starting when the 200 ms fade-out is over and ending at 1000
    // ms. Both cards run through it, but only the drawn card's completion reveals the result, so
    // that happens once.
    auto slide = [&](const std::shared_ptr<element::card::Big>& card, bool isDrawn) {
        if (!card) return;
        platform::TransitionParams p;
        p.properties = {{"x", centreX() - card->getWidth() * card->xScale / 2}};
        p.time = 800;
        p.delay = 200;
        p.transition = "inBack";
        p.onComplete = [weak, isDrawn] {
            auto s = weak.lock();
            if (!s) return;
            // A reference to the member, so that clearing it below clears the overlay's own
            // pointer and endFusion does not remove the card again.
            auto& c = isDrawn ? s->drawn : s->current;
            if (c) c->removeSelf();
            c = nullptr;
            if (!isDrawn || !s->result) return;
            s->result->alpha = 1;
            platform::TransitionParams f;
            f.properties = {{"alpha", 1}};
            f.time = 400;
            f.delay = 200;
            s->to(s->resultLabel, f);
        };
        to(card, p);
    };
    slide(drawn, true);
    slide(current, false);
    if (auto effect = effect::featureSprite("booster.Fusion"); effect && result) {
        effect->x = result->x - 60;
        effect->y = result->y - 60;
        effect->alpha = 0;
        view->insert(effect);
        std::weak_ptr<platform::DisplayObject> we = effect;
        // Starts the effect at 900 ms, 100 ms before the cards meet. Keeping the handle in
        // presentationTimer lets a skip during that wait cancel it.
        presentationTimer = platform::runtime().timers().performWithDelay(900, [weak, we](const platform::TimerEvent&) {
            auto e = std::static_pointer_cast<effect::Preset>(we.lock());
            if (auto s = weak.lock()) s->presentationTimer.reset();
            if (!e) return;
            e->alpha = 1;
            e->run([we] {
                if (auto x = we.lock()) x->removeSelf();
            });
        });
    }
    // The bar shows after the fusion; a skip builds it at once.
    auto before = info.action == "replaced" ? info.drawn : info.current;
    if (result && before) {
        xpBar = element::card::component::XpBar::create({.model = before, .isBig = true});
        xpBar->xScale = xpBar->yScale = s;
        xpBar->x = centreX() - xpBar->contentWidth() / 2;
        xpBar->y = result->y + result->getHeight() * s + 20;
        xpBar->alpha = 0;
        view->insert(xpBar);
        platform::TransitionParams f;
        f.properties = {{"alpha", 1}};
        f.time = 200;
        // 2200 ms delay plus the 200 ms fade ends the fusion at 2400 ms, the same moment as the
        // timer in the branch without a bar.
        f.delay = 2200;
        f.onComplete = [weak] {
            auto s = weak.lock();
            if (!s) return;
            // Cleared before the bar starts filling, so a tap during the filling no longer reaches
            // endFusion, which would start the same animation again.
            s->fusionIsInProgress = false;
            s->xpBar->animateChange(s->info.result, [weak] {
                if (auto s = weak.lock()) s->showOk(0, 400, false);
            });
        };
        to(xpBar, f);
    } else {
        presentationTimer = platform::runtime().timers().performWithDelay(2400, [weak](const platform::TimerEvent&) {
            auto s = weak.lock();
            if (!s) return;
            s->presentationTimer.reset();
            s->fusionIsInProgress = false;
            s->showOk(0, 400, false);
        });
    }
}

// Jumps to the end state of startFusion: labels and source cards gone, result and its label
// visible, then the bar and the OK button. It copes with a skip at any point, since pieces that
// are already gone or were never made are null.
void RevealCard::endFusion(bool) {
    fusionIsInProgress = false;
    // Loops over the addresses of the members, so the pointers themselves are reset and not copies
    // of them.
    for (auto* o : {&drawnLabel, &currentLabel}) {
        if (*o) (*o)->removeSelf();
        *o = nullptr;
    }
    for (auto* c : {&drawn, &current}) {
        if (*c) (*c)->removeSelf();
        *c = nullptr;
    }
    // If the slide had already finished, the result stands at alpha 1 and needs no fade.
    if (result && result->alpha < 1) {
        platform::TransitionParams f;
        f.properties = {{"alpha", 1}};
        f.time = 200;
        to(result, f);
    }
    if (resultLabel) resultLabel->alpha = 1;
    std::weak_ptr<RevealCard> weak = std::static_pointer_cast<RevealCard>(shared_from_this());
    if (xpBar) {
        xpBar->alpha = 1;
        xpBar->animateChange(info.result, [weak] {
            if (auto s = weak.lock()) s->showOk(0, 0, false);
        });
    } else {
        showOk(0, 0, false);
    }
}

void RevealCard::onHide(const OverlayEvent& event, const std::function<void()>& callback) {
    Abstract::onHide(event, callback);
}

void RevealCard::onDestroy(const OverlayEvent& event) {
    // Stops pending timers and transitions before the base class tears the overlay down.
    cancelAll();
    // Copied because the member is cleared below while the callback has to run last, after the
    // overlay's own teardown is finished.
    auto after = afterReveal;
    general::releaseCallbacks(params, {"info", "afterReveal"});
    afterReveal = nullptr;
    Abstract::onDestroy(event);
    if (after) after();
}

}  // namespace game::view::overlay::booster
