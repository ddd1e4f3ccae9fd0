/*
 * Lets the player fill the deck under edit, with the card list of the base class and a row of
 * numbered slots. The deck model is the single source of truth: taps and list picks are meant to
 * change the model, and its subscriptions then rebuild the row and update the continue button.
 * Continuing saves a full deck at once, asks first when slots are empty, and goes through the name
 * screen when the deck is new or its name has an invalid length. The subscriptions are keyed by
 * `this` and must be dropped before the scene goes away.
 */
#include "game/view/scene/deckmanager/CardSelection.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/helper/errorReport.h"
#include "core/widget/Number.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/text/ErrorMessage.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"
#include "platform/display/Image.h"
#include "platform/runtime/Runtime.h"

namespace game::view::scene::deckmanager {

ORV_REGISTER_CLASS("game.view.scene.deckmanager.CardSelection", core::application::view::Scene,
                   [] { return std::make_shared<CardSelection>(); });

namespace {
double centre() { return platform::Display::current().contentWidth() / 2; }
// Slots count from 1. At a content width of 1024 the centre is 512, so slot 1 starts at 0 and slot
// 2 at SLOT_WIDTH.
double slotX(int i) { return centre() - 512 + (i - 1) * CardSelection::SLOT_WIDTH; }
}  // namespace

// The constructor needs this order in the argument list of its base, before the members of this
// class exist, so it relies only on a static built at the first call.
const scrollListVertical::FilterOrder& CardSelection::sortOrder() {
    static const scrollListVertical::FilterOrder order = {
        {"element", false, {"fire", "air", "water", "earth"}}, {"mana", true, {}}, {"level", false, {}}, {"id", false, {}}};
    return order;
}

CardSelection::CardSelection()
    : Card(SCENE_NAME, WIDTH, HEIGHT, model::translate("deckmanager", "addCards"), sortOrder(),
           {{"showNavigation", false}, {"close", "selection.deckedit"}}) {
    using core::helper::tutorialHelper::TutorialMember;
    // Both entries are functions because the hero strip and the card views are made later, and the
    // views are replaced at each redraw.
    extendTutorialData({{"hero", [this]() -> TutorialMember { return hero; }},
                        {"cardsInDeck", [this]() -> TutorialMember {
                             return std::vector<platform::DisplayObjectPtr>(cardsInDeck.begin(), cardsInDeck.end());
                         }}});
    scrollListVertical->setPadding({.head = 0, .tail = 0});
    scrollListVertical->setRowPadding({.head = 10, .tail = 0});
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage",
         {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}, {"effectName", "Default"}}});
    foregroundLayer.addViewElementFactoryData({"game.view.element.screenInfo.InfoButton", {{"overlayClass", INFO_CLASS}}});
}

// Covers a scene that is freed without onDestroy; the model could otherwise still call back into
// it.
CardSelection::~CardSelection() { dropSubscriptions(); }

scrollListVertical::Card::ItemPtr CardSelection::makeItem(const CardPtr& card, core::widget::scrollListVertical::Item::TapFunction tap) {
    return element::scrollListVertical::cardItem::Deck::create(card, std::move(tap));
}

void CardSelection::onCreate(const platform::SceneEvent& event) {
    // This is the edited deck itself, not a copy, so a removed card is gone from it at once.
    // Without an application the pointer may stay null, and the methods below check for that.
    if (auto application = app()) model = application->getModel<model::Inventory>("inventory")->decks->edit;
    Card::onCreate(event);
    scrollListVertical->y = 0;
    setListMask(MASK, 1, 1);

    // The slot pictures and their digits are fixed and lie beneath the cards, so a slot shows its
    // number while it is empty.
    for (int i = 1; i <= SLOTS; ++i) {
        auto slot = platform::Image::create(SLOT_IMAGE, SLOT_WIDTH, SLOT_HEIGHT);
        slot->x = slotX(i) + 2;
        slot->y = ROW_Y;
        view()->insert(slot);
        auto digit = core::widget::Number::create(i, {.width = 135, .height = 102, .fontColor = "beige", .verticalAlign = "center",
                                                      .horizontalAlign = "center"});
        digit->x = slot->x - 20;
        digit->y = slot->y + 20;
        digit->alpha = 0.5;
        view()->insert(digit);
    }
    // The cards get a group of their own, so a redraw replaces them without disturbing the order
    // of the other objects in the view.
    row = platform::Group::create();
    view()->insert(row);

    hero = component::deckmanager::overview::Hero::create(model, false, "top");
    hero->x = centre() - 512 + 10;
    hero->y = STRIP_Y;
    view()->insert(hero);
    // The callbacks use `this` but first check this weak pointer, which tells them whether the
    // scene still exists.
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    continueButton = element::button::Text::create({.text = model::translate("general", "continue"), .onPress = [weak, this] {
                                                        if (!weak.expired()) pressContinue();
                                                    }});
    continueButton->x = hero->x + hero->rightEdge() + CONTINUE_AFTER_STRIP;
    continueButton->y = CONTINUE_Y;
    view()->insert(continueButton);

    if (model) {
        // Remembers whether the card list still exists, so that dropSubscriptions does not touch
        // one that is gone.
        cardsAlive = model->cards.lifetime();
        // Adding, removing and replacing cards all end in this one full redraw. The hero strip and
        // the filter view are raised again afterwards so that they stay on top.
        auto redraw = [weak, this] {
            if (weak.expired()) return;
            drawRow();
            updateContinue();
            if (hero) hero->toFront();
            if (filterView) filterView->toFront();
        };
        model->cards.subscribeAdd([redraw](const auto&, int) { redraw(); }, this);
        model->cards.subscribeRemove([redraw](const auto&, int) { redraw(); }, this);
        model->cards.subscribe([redraw](const auto&, const auto&) { redraw(); }, this, false);
    }
    drawRow();
    updateContinue();
}

// Rebuilds the whole row from the model instead of patching single cards, so the slot numbers held
// by the touch callbacks match the deck again after each change.
void CardSelection::drawRow() {
    if (!row) return;
    // The touch handlers go before the views they listen on.
    rowTouches.clear();
    for (const auto& c : cardsInDeck) c->removeSelf();
    cardsInDeck.clear();
    const int count = model ? model->cards.getCount() : 0;
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    // Cards beyond SLOTS are not drawn, and without a model the count is 0 and the row stays
    // empty.
    for (int i = 1; i <= count && i <= SLOTS; ++i) {
        auto card = model->cards.getByIndex(i);
        if (!card || !*card) continue;
        auto view = element::card::compact::Front::create(*card);
        view->xScale = view->yScale = CARD_SCALE;
        view->x = slotX(i) + 10;
        view->y = CARD_Y;
        row->insert(view);
        cardsInDeck.push_back(view);
        auto touch = std::make_unique<core::TouchHandler>(view);
        const int slot = i;
        std::weak_ptr<platform::DisplayObject> weakView = view;
        touch->addTouchListener("onTap", [weak, this, slot](const core::TouchEvent&) {
            if (!weak.expired()) takeOut(slot);
            return true;
        });
        // The callback keeps its own copy of the card, but the view only weakly, because a redraw
        // may have removed it.
        touch->addTouchListener("onHold", [weakView, card = *card](const core::TouchEvent&) {
            auto v = weakView.lock();
            if (!v) return true;
            // The detail overlay receives the card's position on the screen as its starting point.
            const auto at = v->localToContent(0, 0);
            element::card::showGameOverlay("card.Detail", {{"model", element::card::modelRef(card)}, {"startX", at.x}, {"startY", at.y}},
                                           false, 0);
            return true;
        });
        rowTouches.push_back(std::move(touch));
    }
}

// Plays the animation first and changes the deck only at its end. The removal then triggers the
// redraw through the subscription, so this method does not touch the row itself.
void CardSelection::takeOut(int slot) {
    if (slot < 1 || slot > static_cast<int>(cardsInDeck.size()) || !model) return;
    auto view = cardsInDeck[static_cast<std::size_t>(slot - 1)];
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    // The transition can outlast both the scene and the deck, so its callback holds each of them
    // weakly.
    std::weak_ptr<model::Deck> deck = model;
    auto card = model->cards.getByIndex(slot);
    platform::TransitionParams p;
    p.properties = {{"y", view->y - TAKE_OUT_RISE}, {"alpha", 0}};
    p.time = TAKE_OUT_MS;
    p.onComplete = [weak, deck, slot, card] {
        auto d = deck.lock();
        if (weak.expired() || !d) return;
        // The slot still holds that card (two quick taps take out one card, not two).
        if (d->cards.getByIndex(slot) == card) d->removeCardByIndex(slot);
    };
    platform::runtime().transitions().to(view, std::move(p));
}

void CardSelection::updateContinue() {
    if (!continueButton) return;
    if (model && model->cards.getCount() > 0) continueButton->activate();
    else continueButton->deactivate();
}

platform::Point CardSelection::calculatePositionForNextCard() const {
    const int n = model ? model->cards.getCount() : 0;
    // The deck's n cards fill slots 1 to n, so this is the place of slot n + 1. With 3 cards it
    // equals slotX(4) + 10, exactly where drawRow puts the fourth.
    return {centre() - 512 + n * SLOT_WIDTH + 10, CARD_Y};
}

bool CardSelection::canAddMoreCards() const { return model && model->cards.getCount() < SLOTS; }

// An empty deck goes nowhere, a full one is saved directly, and anything between needs the
// player's consent.
void CardSelection::pressContinue() {
    const int count = model ? model->cards.getCount() : 0;
    if (count <= 0) {
        updateContinue();
        return;
    }
    if (count >= SLOTS) {
        save();
        return;
    }
    auto application = app();
    if (!application || !application->view) return;
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    core::application::layer::OverlayOptions o;
    o.params = {{"text", model::translate("deckmanager", "incompleteDeckQuestion")},
                {"onYes", view::overlay::general::callbackParam([weak, this] {
                     if (weak.expired()) return;
                     // Blocks a second press while the save is under way; saveFailed turns the
                     // button on again through updateContinue.
                     if (continueButton) continueButton->deactivate();
                     save();
                 })}};
    application->view->showOverlay("general.Question", o);
}

void CardSelection::save() {
    auto application = app();
    auto decks = application ? application->getController<controller::Decks>("decks") : nullptr;
    if (!decks || !model) return;
    // An id of 0 or a name of invalid length sends the player to the name screen, and saving
    // happens only when that screen continues.
    if (model->id == 0 || !controller::Decks::isNameLengthValid(model->name.get(), decks->nameLimits())) {
        // The callback holds the controller and not this scene, which may be gone by the time a
        // name has been entered.
        std::weak_ptr<controller::Decks> weakDecks = decks;
        application->view->redirect("deckmanager.nameInput", {.params = {{"title", model::translate("deckmanager", "chooseName")},
                                                                         {"onContinue", view::overlay::general::callbackParam([weakDecks] {
                                                                              if (auto d = weakDecks.lock()) d->saveCurrentDeck();
                                                                          })}}});
        return;
    }
    decks->saveCurrentDeck();
}

void CardSelection::saveFailed(const nlohmann::json& errData) {
    lastSaveFailure = errData;
    auto message = element::text::ErrorMessage::create("Save failed!");
    const auto& display = platform::Display::current();
    // Centres the message: at a content width of 1024, one 300 wide is placed at x = 362.
    message->x = (display.contentWidth() - message->contentWidth()) / 2;
    message->y = (display.contentHeight() - message->contentHeight()) / 2;
    view()->insert(message);
    core::helper::errorReport::logError("Save failed", errData);
    // Lets the player try again, as long as the deck still holds a card.
    updateContinue();
}

bool CardSelection::shouldShowLeaveQuestion() {
    auto decks = controller::Decks::ofGame();
    return decks && decks->hasUnsavedChanges();
}

void CardSelection::leaveScreen() {
    // The edited deck is given up before the base class leaves the screen.
    if (auto decks = controller::Decks::ofGame()) decks->dropEditedDeck();
    Card::leaveScreen();
}

void CardSelection::dropSubscriptions() {
    // cardsAlive is also expired when onCreate never subscribed, and then there is nothing to
    // undo.
    if (model && !cardsAlive.expired()) model->cards.unsubscribe(this);
    rowTouches.clear();
}

void CardSelection::onDestroy(const platform::SceneEvent& event) {
    // Comes before the base class takes the scene down, so a late change of the deck cannot redraw
    // a row that is being destroyed.
    dropSubscriptions();
    Card::onDestroy(event);
}

}  // namespace game::view::scene::deckmanager
