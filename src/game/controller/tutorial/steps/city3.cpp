// The sequence "city3", deck building: a new deck started, the hero choice looked at and made, the
// card filter switched to air, a card added to the deck and taken out again.
#include "core/widget/ScrollListVertical.h"
#include "core/widget/scrollListVertical/Row.h"
#include "game/controller/tutorial/steps/CityStep.h"
#include "game/model/Deck.h"
#include "game/model/Inventory.h"
#include "game/model/inventory/Decks.h"
#include "game/view/component/pageview/card/Filter.h"
#include "game/view/component/pageview/item/deck/Empty.h"
#include "game/view/element/scrollListVertical/cardItem/Deck.h"
#include "game/view/element/switch/Group.h"
#include "game/view/scene/deckmanager/CardSelection.h"
#include "game/view/scene/scrollListVertical/HeroSelection.h"
#include "game/view/scene/selection/Deckedit.h"
#include "platform/display/Display.h"

namespace game::controller::tutorial::steps {

namespace {

using CardSelection = view::scene::deckmanager::CardSelection;
const std::string BOTTOM = "bottom", TOP = "top";
constexpr int HIGHLIGHTED_ROWS = 2, HIGHLIGHTED_PER_ROW = 5;
constexpr double HIGHLIGHT_START_MS = 250, HIGHLIGHT_EVERY_MS = 75, CLICKABLE_AFTER_MS = 50;

double centreX() { return platform::Display::current().contentWidth() / 2; }
std::shared_ptr<CardSelection> cardSelection() { return CityStep::scene<CardSelection>(CardSelection::SCENE_NAME); }
std::shared_ptr<game::model::Deck> editedDeck() {
    auto inventory = CityStep::model<game::model::Inventory>("inventory");
    return inventory && inventory->decks ? inventory->decks->edit : nullptr;
}
// The items of the card list's visible rows, row by row.
std::vector<std::vector<platform::DisplayObjectPtr>> visibleItems() {
    std::vector<std::vector<platform::DisplayObjectPtr>> out;
    auto s = cardSelection();
    if (!s || !s->scrollListVertical) return out;
    for (const auto& row : s->scrollListVertical->getVisibleRows())
        if (row) out.push_back(row->getItems());
    return out;
}
platform::DisplayObjectPtr firstVisibleItem() {
    auto rows = visibleItems();
    return !rows.empty() && !rows.front().empty() ? rows.front().front() : nullptr;
}

// Ends on the next "SceneCreated" of any scene.
class SceneCreatedStep : public CityStep {
public:
    using CityStep::CityStep;

protected:
    void awaitNextScene() {
        auto weak = weakSelf<SceneCreatedStep>();
        listen("SceneCreated", [weak](const nlohmann::json&) {
            if (auto self = weak.lock()) self->nextStep();
            return true;
        });
    }
};

class City3Step1 : public SceneCreatedStep {
public:
    static constexpr double GLOW_WIDTH = 180, GLOW_HEIGHT = 230;
    explicit City3Step1(TutorialPtr c) : SceneCreatedStep(std::move(c)) {}

protected:
    void build() override {
        addTextBox("city3_1", 0.0, BOTTOM);
        // Laid out for a player with one deck: the new-deck tile is the second. With more decks the
        // glow goes over the new-deck tile wherever it is.
        auto s = scene<view::scene::selection::Deckedit>(view::scene::selection::Deckedit::SCENE_NAME);
        const auto& items = s ? s->getItems() : std::vector<platform::DisplayObjectPtr>{};
        platform::DisplayObjectPtr tile = items.size() > 1 ? items[1] : nullptr;
        for (const auto& item : items)
            if (std::dynamic_pointer_cast<view::component::pageview::item::deck::Empty>(item)) tile = item;
        if (tile && items.size() > 1 && tile != items[1]) {
            const auto b = tile->contentBounds();
            getBackgroundLayer()->insert(glowRect(b.xMin + (b.width() - GLOW_WIDTH) / 2, b.yMin + (b.height() - GLOW_HEIGHT) / 2,
                                                  GLOW_WIDTH, GLOW_HEIGHT, 10));
        } else {
            getBackgroundLayer()->insert(glowRect(centreX() - 365, -32, GLOW_WIDTH, GLOW_HEIGHT, 10));
        }
        if (tile) addClickable(tile);
        awaitNextScene();
    }
};

// Built on the hero selection's creation, while the scene is still moving in: the details of the
// preselected hero are lifted once it is shown, at their place and size then.
class City3Step2 : public CityStep {
public:
    using HeroSelection = view::scene::scrollListVertical::HeroSelection;
    explicit City3Step2(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        // Over the hero grid, clear of the details below it.
        addTextBoxTapToContinue("city3_2", 0.0, TOP);
        auto weak = weakSelf<City3Step2>();
        listenFor("SceneShown", HeroSelection::SCENE_NAME, [weak] {
            auto self = weak.lock();
            auto heroes = scene<HeroSelection>(HeroSelection::SCENE_NAME);
            if (self && heroes && heroes->selectedHeroDetails) self->addHighlighted(heroes->selectedHeroDetails);
        });
    }
};

class City3Step3 : public CityStep {
public:
    explicit City3Step3(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override { addTextBoxTapToContinue("city3_3", 0.0, BOTTOM); }
};

class City3Step4 : public SceneCreatedStep {
public:
    explicit City3Step4(TutorialPtr c) : SceneCreatedStep(std::move(c), PASS_THROUGH) {}

protected:
    void build() override { awaitNextScene(); }
};

// The filter and the cards are lifted once the card selection has moved in: lifted objects stay
// where they were on screen when lifted, and the next step lifts the filter from where it is put back.
class City3Step5 : public CityStep {
public:
    explicit City3Step5(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("city3_4", 0.0, BOTTOM, true);
        // The two lifted rows of cards reach down to the box: it sits on the screen's bottom edge.
        if (textBox) textBox->y += view::component::tutorial::TutorialTextBox::SCREEN_EDGE_MARGIN;
        // Built on the card selection's creation: its show follows.
        auto weak = weakSelf<City3Step5>();
        listenFor("SceneShown", CardSelection::SCENE_NAME, [weak] {
            if (auto self = weak.lock()) self->liftShown();
        });
    }

private:
    void liftShown() {
        if (lifted) return;
        lifted = true;
        auto s = cardSelection();
        if (s && s->filterView) addHighlighted(s->filterView);
        auto weak = weakSelf<City3Step5>();
        after(HIGHLIGHT_START_MS, [weak] {
            auto self = weak.lock();
            if (!self) return;
            const auto rows = visibleItems();
            for (int i = 1; i <= HIGHLIGHTED_ROWS && i <= static_cast<int>(rows.size()); ++i)
                for (int j = 1; j <= HIGHLIGHTED_PER_ROW && j <= static_cast<int>(rows[i - 1].size()); ++j) {
                    std::weak_ptr<platform::DisplayObject> item = rows[i - 1][j - 1];
                    self->after(((i - 1) * HIGHLIGHTED_PER_ROW + j) * HIGHLIGHT_EVERY_MS, [weak, item] {
                        auto s2 = weak.lock();
                        auto it = item.lock();
                        if (s2 && it && it->isValid()) s2->addHighlighted(it);
                    });
                }
        });
    }
    bool lifted = false;
};

class City3Step6 : public CityStep {
public:
    explicit City3Step6(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBox("city3_5", 100.0);
        auto s = cardSelection();
        auto group = s && s->filterView && s->filterView->switchGroup ? s->filterView->switchGroup : nullptr;
        if (!group) return;
        auto it = group->getGroup().find("air");
        if (it == group->getGroup().end() || !it->second) return;
        auto airSwitch = it->second;
        const auto at = airSwitch->localToContent(0, 0);
        getBackgroundLayer()->insert(glowCircle(at.x - 14, at.y - 14, 40));
        addClickable(airSwitch);
        // The press that turns the filter to air shows the switch's on-state button.
        std::weak_ptr<view::element::switches::Abstract> weakSwitch = airSwitch;
        auto weak = weakSelf<City3Step6>();
        wrapPress(airSwitch->getOffButton(), {}, [weak, weakSwitch] {
            auto sw = weakSwitch.lock();
            if (!sw || !sw->getState()) return;
            if (auto self = weak.lock())
                self->after(0, [weak] {
                    if (auto s2 = weak.lock()) s2->nextStep();
                });
        });
    }
};

// Ends at the first change of the edited deck's cards of one kind (added or removed).
class DeckChangeStep : public CityStep {
public:
    explicit DeckChangeStep(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void awaitDeckChange(bool addition) {
        auto deck = editedDeck();
        if (!deck) return;
        watched = deck;
        auto weak = weakSelf<DeckChangeStep>();
        auto changed = [weak] {
            auto self = weak.lock();
            if (!self || !self->isValid()) return;
            self->unwatch();
            self->nextStep();
        };
        if (addition) deck->cards.subscribeAdd([changed](const auto&, int) { changed(); }, this);
        else deck->cards.subscribeRemove([changed](const auto&, int) { changed(); }, this);
    }
    void unwatch() {
        if (auto deck = watched.lock()) deck->cards.unsubscribe(this);
        watched.reset();
    }
    void onRemove() override {
        unwatch();
        CityStep::onRemove();
    }

private:
    std::weak_ptr<game::model::Deck> watched;
};

class City3Step7 : public DeckChangeStep {
public:
    explicit City3Step7(TutorialPtr c) : DeckChangeStep(std::move(c)) {}

protected:
    void build() override {
        auto weak = weakSelf<City3Step7>();
        after(CLICKABLE_AFTER_MS, [weak] {
            auto self = weak.lock();
            if (auto item = firstVisibleItem(); self && item) self->addClickable(item);
        });
        awaitDeckChange(true);
    }
};

class City3Step8 : public CityStep {
public:
    explicit City3Step8(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("city3_6", 50.0, 120.0);
        getBackgroundLayer()->insert(glowRect(centreX() - 400, 270, 70, 30, 10));
        auto item = std::dynamic_pointer_cast<view::element::scrollListVertical::cardItem::Deck>(firstVisibleItem());
        if (item && item->counters) addClickable(item->counters);
    }
};

class City3Step9 : public DeckChangeStep {
public:
    explicit City3Step9(TutorialPtr c) : DeckChangeStep(std::move(c)) {}

protected:
    void build() override {
        addTextBox("city3_7", 0.0);
        if (auto s = cardSelection(); s && !s->cardsInDeck.empty() && s->cardsInDeck.front()) addClickable(s->cardsInDeck.front());
        awaitDeckChange(false);
    }
};

class City3Step10 : public CityStep {
public:
    explicit City3Step10(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("city3_8", 0.0);
        requestCheckpoint("tutorial_deck_building", 1);
    }
};

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("city3", 1, City3Step1);
ORV_REGISTER_TUTORIAL_STEP("city3", 2, City3Step2);
ORV_REGISTER_TUTORIAL_STEP("city3", 3, City3Step3);
ORV_REGISTER_TUTORIAL_STEP("city3", 4, City3Step4);
ORV_REGISTER_TUTORIAL_STEP("city3", 5, City3Step5);
ORV_REGISTER_TUTORIAL_STEP("city3", 6, City3Step6);
ORV_REGISTER_TUTORIAL_STEP("city3", 7, City3Step7);
ORV_REGISTER_TUTORIAL_STEP("city3", 8, City3Step8);
ORV_REGISTER_TUTORIAL_STEP("city3", 9, City3Step9);
ORV_REGISTER_TUTORIAL_STEP("city3", 10, City3Step10);

}  // namespace game::controller::tutorial::steps
