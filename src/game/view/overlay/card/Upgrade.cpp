/*
 * Shows one inventory card with its upgrade price, pages through a list of cards and plays the
 * animations of a purchase. setCard is the centre: it swaps the card detail, with a slide when
 * paging, and calls showButton, which rebuilds the price button or a lock message. A press runs
 * through buy to the cards controller, which gets this overlay as its view and answers through
 * hideButton, animateCardUpgrade and showButton. Slides, fades and the paging timer share
 * transitionTag, so onDestroy can stop them together, and late callbacks check destroyed before
 * they act.
 */
#include "game/view/overlay/card/Upgrade.h"

#include <algorithm>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/helper/errorReport.h"
#include "game/controller/Tutorial.h"
#include "game/model/Character.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/effect/screenBackground/Default.h"
#include "game/view/element/card/Support.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::overlay::card {

ORV_REGISTER_CLASS("game.view.overlay.card.Upgrade", core::application::layer::Overlay,
                   [] { return std::make_shared<Upgrade>(); });

namespace {
using component::cards::upgrade::CardDetail;

// Gives the shift along x for a slide: -100 for left, 100 for right and 0 for other words such as
// "none". It serves both ends of a slide, as the place an old detail leaves to and the place a new
// one comes from.
double slideOffset(const std::string& direction) {
    if (direction == "left") return -Upgrade::SLIDE_OFFSET;
    if (direction == "right") return Upgrade::SLIDE_OFFSET;
    return 0;
}

// Null without a running game, so callers test the result before reading resources.
std::shared_ptr<model::Inventory> inventory() {
    const auto& game = core::gameApplication();
    return game ? game->getModel<model::Inventory>("inventory") : nullptr;
}
}  // namespace

// A missing card or an unset cost counts as 0.
double UpgradeStepButtonGroup::price() const { return card ? card->upgradeCosts.get().value_or(0) : 0; }

// The purse is looked up by the card's element; without an inventory, a card or a resource of that
// name the amount is 0.
double UpgradeStepButtonGroup::amount() const {
    auto inv = inventory();
    const auto* a = inv && card ? inv->resources->get(card->element) : nullptr;
    return a ? a->get() : 0;
}

void UpgradeStepButtonGroup::createUpgradeButton() {
    if (button) button->removeSelf();
    if (title) title->removeSelf();
    const double cost = price();
    const bool payable = canPay();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    element::button::ResourceOptions o;
    o.color = "gold";
    o.text = core::widget::Text::numberText(cost);
    o.fontColor = payable ? "beige" : "red";
    // Payability is tested again at the press because the purse can change after the button was
    // built. The cost handed on is the one printed on the button, not a fresh price. The raw this
    // is used only after the weak pointer has shown that the group still exists.
    o.onPress = [weak, this, cost] {
        if (weak.expired() || !canPay() || !onBuy) return;
        onBuy(cost);
    };
    // Only a resource kind names the icon.
    auto inv = inventory();
    if (card && inv && inv->resources->get(card->element)) o.resource = card->element;
    button = element::button::Resource::create(std::move(o));
    button->y = BUTTON_Y;
    if (!payable) button->deactivate();
    insert(button);
    // The title is as wide as the button, so the button has to be built first.
    const double buttonWidth = button->contentWidth();
    title = core::widget::Text::create(
        model::translate("cardUpgrade", "upgradeStepTitle",
                         {{"step", card ? card->step.get().value_or(0) : 0}, {"max", card ? card->stepMax.get().value_or(0) : 0}}),
        {.width = buttonWidth,
         .height = TITLE_HEIGHT,
         .multiline = true,
         .fontSize = "header1",
         .fontColor = "beige",
         .verticalAlign = "center",
         .horizontalAlign = "center",
         .borderColor = "black"});
    // With the constants this is 40 - 5 - 40 = -5, so the title ends at 35, five above the button.
    title->y = BUTTON_Y - TITLE_GAP - TITLE_HEIGHT;
    insert(title);
}

Upgrade::Upgrade() : transitionTag(core::helper::generateId()) {
    trail.push_back("__constructor");
    options.closeButton = true;
    options.closeOnTapEmpty = false;
    using core::helper::tutorialHelper::TutorialMember;
    // These getters read the members at the time of the call, which matters because paging and
    // purchases replace the detail and the buttons. They hold a raw this, so they must not be
    // called after the overlay is gone.
    extendTutorialData({{"upgradeButtonGroup", [this]() -> TutorialMember { return upgradeButtonGroup; }},
                        {"cardDetail", [this]() -> TutorialMember { return cardDetail; }},
                        {"infoButton", [this]() -> TutorialMember { return infoButton; }},
                        {"upgradeStepButtonGroup", [this]() -> TutorialMember { return upgradeStepButtonGroup; }},
                        {"currentCard", [this]() -> TutorialMember { return cardDetail ? cardDetail->beforeUpgrade : nullptr; }},
                        {"resourceBar", [this]() -> TutorialMember { return resourceBar; }}});
}

// Works only while a shared_ptr owns the overlay, so it cannot be called from the constructor.
std::shared_ptr<Upgrade> Upgrade::self() { return std::static_pointer_cast<Upgrade>(shared_from_this()); }

// Wraps a callback so that it is dropped once the overlay is destroyed or freed. The locked
// pointer is held while the callback runs, which is why callbacks passed through here may capture
// a plain this. An empty callback is allowed.
std::function<void()> Upgrade::alive(std::function<void()> then) {
    std::weak_ptr<Upgrade> weak = self();
    return [weak, then = std::move(then)] {
        auto s = weak.lock();
        if (s && !s->destroyed && then) then();
    };
}

// Moves alpha together with the extra properties in one transition, so a slide and its fade end at
// the same time and share one completion.
void Upgrade::fade(const platform::DisplayObjectPtr& target, double alpha, double time, std::function<void()> then,
                   std::vector<std::pair<std::string, double>> extra) {
    platform::TransitionParams p;
    p.properties = std::move(extra);
    p.properties.emplace_back("alpha", alpha);
    p.time = time;
    p.tag = transitionTag;
    p.onComplete = alive(std::move(then));
    platform::runtime().transitions().to(target, std::move(p));
}

void Upgrade::onCreate(OverlayEvent& event) {
    trail.push_back("onCreate");
    // The params are made an object and given a default background before the base class sees
    // them; a background chosen by the opener is kept.
    if (!event.params.is_object()) event.params = nlohmann::json::object();
    if (!event.params.contains("backgroundImage")) event.params["backgroundImage"] = BACKGROUND;
    Abstract::onCreate(event);
    const auto& display = platform::Display::current();

    auto particles = effect::screenBackground::CardUpgradeOverlay::create();
    view->insert(particles);
    particles->run();
    resourceBar = element::ResourceBar::create(
        {{"alignment", "center"}, {"fire", true}, {"air", true}, {"water", true}, {"earth", true}, {"premium", true}});
    view->insert(resourceBar);

    std::weak_ptr<Upgrade> weak = self();
    prevCardButton = element::button::Icon::create({.icon = "arrow", .onPress = [weak] {
                                                        if (auto s = weak.lock(); s && !s->destroyed) s->openPrevCard();
                                                    }});
    prevCardButton->x = NEXT_CARD_BUTTON_OFFSETX;
    prevCardButton->y = display.contentHeight() / 2 - prevCardButton->contentHeight();
    prevCardButton->setBorder(20);
    view->insert(prevCardButton);
    nextCardButton = element::button::Icon::create({.icon = "arrow", .onPress = [weak] {
                                                        if (auto s = weak.lock(); s && !s->destroyed) s->openNextCard();
                                                    }});
    // The same arrow icon serves both sides; the negative scale mirrors it to point right.
    nextCardButton->xScale = -1;
    nextCardButton->x = display.contentWidth() - NEXT_CARD_BUTTON_OFFSETX;
    nextCardButton->y = prevCardButton->y;
    nextCardButton->setBorder(20);
    view->insert(nextCardButton);

    auto card = element::card::resolveModelAs<model::card::Inventory>(event.params.value("cardModel", nlohmann::json()));
    std::vector<std::shared_ptr<model::card::Inventory>> list;
    if (auto it = event.params.find("cardModelList"); it != event.params.end() && it->is_array())
        for (const auto& ref : *it)
            if (auto c = element::card::resolveModelAs<model::card::Inventory>(ref)) list.push_back(c);
    // The opened card must be in the list for paging to find its place. If the list holds ids 5
    // and 7 and card 9 is opened, 9 goes to the end; a card already listed by id is not added
    // twice.
    if (card && std::none_of(list.begin(), list.end(), [&](const auto& c) { return c->id == card->id; })) list.push_back(card);
    if (card) setCard(card, "none");
    cardModelList = std::move(list);

    if (const auto& handler = core::suspendResumeHandler())
        removeResumeListener = handler->addResumeListener([weak](bool shouldReload) {
            auto s = weak.lock();
            if (!s || s->destroyed || !shouldReload) return;
            s->trail.push_back("onResume");
            platform::runtime().transitions().cancelTag(s->transitionTag);
        });
}

void Upgrade::onShow(const OverlayEvent&) {
    if (auto tutorial = controller::Tutorial::ofGame()) tutorial->customTrigger("cardUpgradeOpened");
}

void Upgrade::onDestroy(const OverlayEvent&) {
    trail.push_back("onDestroy");
    // Set before anything is cancelled or removed, so that a callback fired during the teardown
    // already finds the overlay closed.
    destroyed = true;
    if (removeResumeListener) removeResumeListener();
    removeResumeListener = nullptr;
    if (platform::Runtime::exists()) {
        platform::runtime().transitions().cancelTag(transitionTag);
        // The paging delay in setCard is a timer and not a transition, so it needs its own cancel
        // under the same tag.
        core::timer().cancel(transitionTag);
    }
    for (platform::DisplayObjectPtr o : std::initializer_list<platform::DisplayObjectPtr>{
             cardDetail, resourceBar, lockedMessage, upgradeButtonGroup, infoButton})
        if (o) o->removeSelf();
    cardDetail = nullptr;
    resourceBar = nullptr;
    lockedMessage = nullptr;
    upgradeButtonGroup = nullptr;
    upgradeStepButtonGroup = nullptr;
    infoButton = nullptr;
}

// The card's own limit is tested first, so it wins when both limits apply. A card level equal to
// the player's limit is already locked: with a limit of 5, a card at 5 gives "maxLevelPlayer" and
// one at 4 gives none. Without a character model the trail is logged and the player lock is
// reported.
std::optional<std::string> Upgrade::getAllUpgradesLockedReason() {
    trail.push_back("getAllUpgradesLockedReason");
    if (!currentCard || !currentCard->canUpgrade()) return "maxLevelCard";
    const auto& game = core::gameApplication();
    auto character = game ? game->getModel<model::Character>("character") : nullptr;
    if (!character) {
        core::helper::errorReport::logError("Card Upgrade", trail);
        return "maxLevelPlayer";
    }
    if (character->getMaxCardLevel() <= currentCard->base.level.get().value_or(0)) return "maxLevelPlayer";
    return std::nullopt;
}

// Places a new detail centred in x and inserts it, but leaves cardDetail to the caller, who must
// first have dealt with the old one.
std::shared_ptr<CardDetail> Upgrade::createCardDetail(const std::shared_ptr<model::card::Inventory>& card) {
    trail.push_back("createCardDetail");
    auto detail = CardDetail::create(card);
    detail->x = (platform::Display::current().contentWidth() - detail->width()) / 2;
    detail->y = CARD_DETAIL_Y;
    view->insert(detail);
    return detail;
}

void Upgrade::showCardDetail(const std::shared_ptr<CardDetail>& detail, const std::string& fromDirection) {
    trail.push_back("showCardDetail");
    // The resting place has to be read before the shift. A detail resting at 200 that comes from
    // the right starts at 300 and slides back to 200.
    const double restX = detail->x;
    detail->x = restX + slideOffset(fromDirection);
    detail->alpha = 0;
    fade(detail, 1, SLIDE_MS, nullptr, {{"x", restX}});
}

void Upgrade::hideCardDetail(const std::string& toDirection) {
    trail.push_back("hideCardDetail");
    if (!cardDetail) return;
    auto old = cardDetail;
    // The member is cleared before the slide ends, so the old detail is no longer the current one
    // while it is still leaving, and a new one can take its place.
    cardDetail = nullptr;
    std::weak_ptr<CardDetail> weakOld = old;
    platform::TransitionParams p;
    p.properties = {{"x", old->x + slideOffset(toDirection)}, {"alpha", 0}};
    p.time = SLIDE_MS;
    p.tag = transitionTag;
    p.onComplete = [weakOld] {
        if (auto o = weakOld.lock()) o->removeSelf();
    };
    platform::runtime().transitions().to(old, std::move(p));
}

// Switches currentCard at once, while the new detail may follow later. With no detail on show it
// is created straight away; otherwise it waits the 100 ms the old one needs to slide out. The
// button is rebuilt immediately in both cases.
void Upgrade::setCard(const std::shared_ptr<model::card::Inventory>& card, const std::string& hideDirection,
                      const std::string& showDirection) {
    trail.push_back("setCard");
    if (!card) return;
    currentCard = card;
    // Must be read before hideCardDetail, which clears cardDetail.
    const bool hadDetail = cardDetail != nullptr;
    hideCardDetail(hideDirection);
    if (!hadDetail) {
        cardDetail = createCardDetail(card);
        showCardDetail(cardDetail, showDirection);
    } else {
        // The new row comes in once the old one has left.
        core::timer().performWithDelay(
            SLIDE_MS,
            [run = alive([this, card, showDirection] {
                 // Quick paging can change the card before this delay ends; the stale run then
                 // stops here and leaves the newer card's detail alone.
                 if (currentCard != card) return;
                 // A detail may have been created during the delay, so it is removed before the
                 // new one takes over the member.
                 if (cardDetail) cardDetail->removeSelf();
                 cardDetail = createCardDetail(card);
                 showCardDetail(cardDetail, showDirection);
             })](const platform::TimerEvent&) { run(); },
            transitionTag);
    }
    showButton(nullptr);
}

void Upgrade::openPrevCard() {
    trail.push_back("openPrevCard");
    if (cardModelList.empty() || !currentCard) return;
    auto it = std::find_if(cardModelList.begin(), cardModelList.end(), [&](const auto& c) { return c->id == currentCard->id; });
    // Cards are matched by id, because after a purchase currentCard can be a newer object than the
    // list entry. A card not found counts as position 0, so going back wraps to the last entry, as
    // it does from the first.
    const std::size_t at = it == cardModelList.end() ? 0 : std::size_t(it - cardModelList.begin());
    setCard(cardModelList[at == 0 ? cardModelList.size() - 1 : at - 1], "right", "left");
}

void Upgrade::openNextCard() {
    trail.push_back("openNextCard");
    if (cardModelList.empty() || !currentCard) return;
    auto it = std::find_if(cardModelList.begin(), cardModelList.end(), [&](const auto& c) { return c->id == currentCard->id; });
    // A card not found counts as the last position, so the step forward leads to the first. In a
    // list of three, position 2 gives (2 + 1) % 3 = 0.
    const std::size_t at = it == cardModelList.end() ? cardModelList.size() - 1 : std::size_t(it - cardModelList.begin());
    setCard(cardModelList[(at + 1) % cardModelList.size()], "left", "right");
}

void Upgrade::removeInfoButton() {
    if (infoButton) infoButton->removeSelf();
    infoButton = nullptr;
}

void Upgrade::createInfoButton() {
    removeInfoButton();
    infoButton = element::screenInfo::InfoButton::create();
    infoButton->init({{"overlayClass", INFO_CLASS}});
    view->insert(infoButton);
}

// Fades out the current button group and then calls onComplete; with no group the call comes at
// once. On a destroyed overlay, or one destroyed during the fade, onComplete is not called.
void Upgrade::hideButton(std::function<void()> onComplete) {
    trail.push_back("hideButton");
    if (destroyed) return;
    removeInfoButton();
    if (!upgradeButtonGroup) {
        if (onComplete) onComplete();
        return;
    }
    auto old = upgradeButtonGroup;
    // Both members are cleared before the fade, so showButton can build a new group while the old
    // one is still fading. The completion therefore removes the old group through its own weak
    // pointer.
    upgradeButtonGroup = nullptr;
    upgradeStepButtonGroup = nullptr;
    std::weak_ptr<platform::DisplayObject> weakOld = old;
    fade(old, 0, BUTTON_FADE_OUT_MS, [weakOld, onComplete = std::move(onComplete)] {
        if (auto o = weakOld.lock()) o->removeSelf();
        if (onComplete) onComplete();
    });
}

void Upgrade::removeLockedMessage() {
    trail.push_back("removeLockedMessage");
    if (lockedMessage) lockedMessage->removeSelf();
    lockedMessage = nullptr;
}

// Builds the group for currentCard with alpha 0 and leaves it invisible; showButton decides
// whether it fades in.
void Upgrade::createUpgradeButtonGroup() {
    trail.push_back("createUpgradeButtonGroup");
    const auto& display = platform::Display::current();
    upgradeButtonGroup = platform::Group::create();
    trail.push_back("getGenericUpgradeButtonGroup");
    trail.push_back("getUpgradeStepButtonGroup");
    std::weak_ptr<Upgrade> weak = self();
    upgradeStepButtonGroup = platform::makeDisplayObject<UpgradeStepButtonGroup>(currentCard, [weak](double price) {
        if (auto s = weak.lock(); s && !s->destroyed) s->buy(price);
    });
    trail.push_back("getTitleLabel");
    upgradeStepButtonGroup->createUpgradeButton();
    upgradeButtonGroup->insert(upgradeStepButtonGroup);
    // The step group spans down to its button's bottom.
    const auto& step = *upgradeStepButtonGroup;
    const double bottom = step.button ? step.button->y + step.button->contentHeight() : 0;
    const double width = step.button ? step.button->contentWidth() : 0;
    upgradeButtonGroup->x = (display.contentWidth() - width) / 2;
    // Puts the button's bottom edge 10 above the screen's. A button 60 high ends at 40 + 60 = 100
    // inside the group, so the group stands 110 above the bottom of the screen.
    upgradeButtonGroup->y = display.contentHeight() - BUTTON_BOTTOM_MARGIN - bottom;
    upgradeButtonGroup->alpha = 0;
    view->insert(upgradeButtonGroup);
}

void Upgrade::createLockedByLevelMessage() {
    trail.push_back("createLockedByLevelMessage");
    const auto& display = platform::Display::current();
    const auto& game = core::gameApplication();
    auto character = game ? game->getModel<model::Character>("character") : nullptr;
    nlohmann::json params = nlohmann::json::object();
    if (character) params["level"] = character->getNextCardLevel();
    lockedMessage = core::widget::Text::create(model::translate("cardUpgrade", "maxLevelPlayerWithLevel", params),
                                               {.width = display.contentWidth(),
                                                .fontSize = "info",
                                                .fontColor = "beige",
                                                .horizontalAlign = "center",
                                                .borderColor = "black"});
    lockedMessage->x = 0;
    // The message stands 20 below the top of the button group, which showButton creates first even
    // when the button stays invisible. Without a group it falls back to 80 above the bottom of the
    // screen.
    lockedMessage->y = (upgradeButtonGroup ? upgradeButtonGroup->y : display.contentHeight() - 100) + 20;
    view->insert(lockedMessage);
}

// Replaces whatever button or message is there with what fits the card now. The button fades in
// only when no lock applies, and onComplete is called only after that fade. A player lock shows
// the message instead, and a card at its own highest level shows neither.
void Upgrade::showButton(std::function<void()> onComplete) {
    trail.push_back("showButton");
    if (destroyed) return;
    hideButton(nullptr);
    removeLockedMessage();
    const auto reason = getAllUpgradesLockedReason();
    createUpgradeButtonGroup();
    if (reason == "maxLevelPlayer") {
        createLockedByLevelMessage();
        return;
    }
    if (reason) return;
    if (currentCard && currentCard->nextLevel) createInfoButton();
    fade(upgradeButtonGroup, 1, BUTTON_FADE_IN_MS, std::move(onComplete));
}

// Passes on the price the button was pressed with, and this overlay as the view that the purchase
// reports back to.
void Upgrade::buy(double price) {
    const auto& game = core::gameApplication();
    auto cards = game ? game->getController<controller::Cards>("cards") : nullptr;
    if (!cards || !currentCard) return;
    cards->upgradeCard(currentCard->id, price, self());
}

// Swaps the detail in place with no slide or fade, so the end of an animation passes straight into
// the new model's picture.
void Upgrade::replaceCardDetail(const std::shared_ptr<model::card::Inventory>& card) {
    if (cardDetail) cardDetail->removeSelf();
    cardDetail = createCardDetail(card);
}

// Plays the purchase on the detail in stages. The first animation always runs; then a gain within
// the level, such as 3 to 3, swaps the detail and animates its next step, while 3 to 4 plays the
// level-up before the swap. Both ways end in showButton, which reads the new price and locks.
void Upgrade::animateCardUpgrade(double oldLevel, const std::shared_ptr<model::card::Inventory>& newModel) {
    trail.push_back("animateCardUpgrade");
    if (destroyed || !newModel) return;
    const bool levelUp = oldLevel < newModel->base.level.get().value_or(0);
    // Paging may have just sent the old detail away, so there can be none to animate.
    if (!cardDetail) cardDetail = createCardDetail(newModel);
    auto detail = cardDetail;
    std::weak_ptr<CardDetail> weakDetail = detail;
    detail->animateUpgrade(newModel, alive([this, levelUp, newModel, weakDetail] {
        if (weakDetail.lock() != cardDetail) return;  // paged away meanwhile
        // Must come before the lock test and showButton below, which both read currentCard and
        // would otherwise judge the old level.
        if (currentCard && currentCard->id == newModel->id) currentCard = newModel;
        if (!levelUp) {
            replaceCardDetail(newModel);
            cardDetail->animateNextStep(nullptr);
            showButton(nullptr);
            return;
        }
        std::optional<platform::Point> target;
        if (getAllUpgradesLockedReason() == "maxLevelCard") {
            const auto& display = platform::Display::current();
            // A target is given only when the card has reached its highest level. On a screen 960
            // wide with a card 300 wide, x becomes 480 - 0.28 * 300 = 396.
            target = platform::Point{display.contentWidth() / 2 - LEVEL_UP_HIDE_FACTOR * cardDetail->beforeUpgrade->width(),
                                     cardDetail->y};
        }
        cardDetail->animateLevelUp(view, target, alive([this, newModel] {
                                       replaceCardDetail(newModel);
                                       showButton(nullptr);
                                   }));
    }));
}

}  // namespace game::view::overlay::card
