#pragma once
// The deck card selection ("deckmanager.cardSelection"): the owned cards in a filtered list above
// a row of ten deck slots holding the edited deck's cards; a tap on a listed card flies it into the
// row, a tap on a row card takes it out; continue saves the deck or asks for its name first.
#include <memory>
#include <optional>
#include <vector>

#include "game/controller/Decks.h"
#include "game/model/Deck.h"
#include "game/view/component/deckmanager/overview/Hero.h"
#include "game/view/element/button/Text.h"
#include "game/view/element/card/compact/Front.h"
#include "game/view/element/scrollListVertical/cardItem/Deck.h"
#include "game/view/scene/scrollListVertical/Card.h"

namespace game::view::scene::deckmanager {

class CardSelection : public scrollListVertical::Card,
                      public element::scrollListVertical::cardItem::CardSelectionTarget,
                      public controller::DeckSaveFailureView {
public:
    static constexpr const char* SCENE_NAME = "deckmanager.cardSelection";
    static constexpr const char* MASK = "game/assets/img/ui/card/cardselectionalpha.jpg";
    static constexpr const char* SLOT_IMAGE = "game/assets/img/deckmanager/edit/deck_small_row.png";
    static constexpr const char* INFO_CLASS = "game.view.component.screenInfo.DeckBuildingInfo";
    static constexpr int SLOTS = 10;
    static constexpr double WIDTH = 826, HEIGHT = 630, SLOT_WIDTH = 102, SLOT_HEIGHT = 135, ROW_Y = 520, CARD_Y = 529;
    static constexpr double CARD_SCALE = 0.6, STRIP_Y = 715, CONTINUE_Y = 675, CONTINUE_AFTER_STRIP = 40;
    static constexpr double TAKE_OUT_RISE = 100, TAKE_OUT_MS = 200;

    static const scrollListVertical::FilterOrder& sortOrder();

    CardSelection();
    ~CardSelection() override;

    std::shared_ptr<model::Deck> model;
    // The card views of the row, slot 1 first.
    std::vector<std::shared_ptr<element::card::compact::Front>> cardsInDeck;
    std::shared_ptr<element::button::Text> continueButton;
    std::shared_ptr<component::deckmanager::overview::Hero> hero;

    platform::Point calculatePositionForNextCard() const override;
    bool canAddMoreCards() const override;
    void saveFailed(const nlohmann::json& errData) override;
    // The error data of the last failed save.
    const std::optional<nlohmann::json>& getLastSaveFailure() const { return lastSaveFailure; }
    platform::DisplayObjectPtr getInfoButton() { return foregroundLayer.getViewElement("game.view.element.screenInfo.InfoButton"); }

    void pressContinue();
    // Takes the row's card in that slot out of the deck (after its fade).
    void takeOut(int slot);

protected:
    ItemPtr makeItem(const CardPtr& card, core::widget::scrollListVertical::Item::TapFunction tap) override;
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;
    bool shouldShowLeaveQuestion() override;
    void leaveScreen() override;

private:
    void drawRow();
    void updateContinue();
    void save();
    void dropSubscriptions();
    std::shared_ptr<platform::Group> row;
    std::optional<nlohmann::json> lastSaveFailure;
    std::weak_ptr<const void> cardsAlive;
    std::vector<std::unique_ptr<core::TouchHandler>> rowTouches;
};

}  // namespace game::view::scene::deckmanager
