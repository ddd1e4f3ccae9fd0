// The sequence "booster": from the city into the shop and the booster shop, a first purchase made
// affordable by a local gift of gold, and the reveal of the booster's three cards.
#include <algorithm>

#include "game/controller/Decks.h"
#include "game/controller/Tutorial.h"
#include "game/controller/tutorial/steps/CityStep.h"
#include "game/model/Checkpoints.h"
#include "game/model/Inventory.h"
#include "game/view/component/city/MainNavi.h"
#include "game/view/component/shop/Booster.h"
#include "game/view/component/shop/Category.h"
#include "game/view/element/button/Resource.h"
#include "game/view/element/ResourceBar.h"
#include "game/view/overlay/booster/RevealCard.h"
#include "game/view/scene/City.h"
#include "game/view/scene/selection/Shop.h"
#include "game/view/scene/selection/shop/Booster.h"
#include "game/view/scene/shop/booster/Opening.h"
#include "platform/display/Display.h"

namespace game::controller::tutorial::steps {

namespace {

constexpr const char* SHOP = "selection.shop";
constexpr const char* BOOSTER_SHOP = "selection.shop.booster";
constexpr double FINGER_FROM_X = 450, FINGER_FROM_Y = 530;

// Steps 1 and 2: a lifted way into the next screen. "SceneShowing" of that screen takes the
// finger and the layers away; "SceneShown" moves on.
class SceneChangeStep : public CityStep {
public:
    SceneChangeStep(TutorialPtr c, std::string target) : CityStep(std::move(c)), target(std::move(target)) {}

protected:
    void awaitTarget() {
        auto weak = weakSelf<SceneChangeStep>();
        listenFor("SceneShowing", target, [weak] {
            if (auto self = weak.lock()) {
                self->removeFingers();
                self->restoreAll();
            }
        });
        listenFor("SceneShown", target, [weak] {
            if (auto self = weak.lock()) self->nextStep();
        });
    }
    void nextStep() override {
        CityStep::nextStep();
        stopListening();
    }
    std::string target;
};

class Booster1 : public SceneChangeStep {
public:
    explicit Booster1(TutorialPtr c) : SceneChangeStep(std::move(c), SHOP) {}

protected:
    void build() override {
        addTextBox("pre_booster_1");
        auto city = scene<view::scene::City>("city");
        auto navi = city ? city->getNavigation() : nullptr;
        if (navi) {
            auto it = navi->buttons.find("shop");
            if (it != navi->buttons.end() && it->second) {
                addClickable(it->second);
                const auto to = pointIn(it->second, 0.35, 0.25);
                slideAndTap(FINGER_FROM_X, FINGER_FROM_Y, to.x, to.y);
            }
        }
        awaitTarget();
    }
};

class Booster2 : public SceneChangeStep {
public:
    static constexpr double SLIDE = 120;
    explicit Booster2(TutorialPtr c) : SceneChangeStep(std::move(c), BOOSTER_SHOP) {}

protected:
    void build() override {
        // Only the boosters tile is lifted: the other categories stay under the blocking tint.
        if (auto tile = boosterTile()) {
            addClickable(tile);
            const auto to = pointIn(tile, 0.5, 0.83);
            slideAndTap(to.x + SLIDE, to.y + SLIDE, to.x, to.y);
        }
        awaitTarget();
    }

private:
    static platform::DisplayObjectPtr boosterTile() {
        auto shop = scene<view::scene::selection::Shop>(SHOP);
        if (!shop || !shop->pagedList || !shop->pagedList->currentPageItems) return nullptr;
        for (const auto& child : shop->pagedList->currentPageItems->children())
            if (auto tile = std::dynamic_pointer_cast<view::component::shop::Category>(child); tile && tile->record && tile->record->type == "booster")
                return tile;
        return nullptr;
    }
};

template <int N>
class BoosterText : public CityStep {
public:
    explicit BoosterText(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("booster_" + std::to_string(N - 2), 100.0, 100.0);
        // On a narrow screen the offset would push the box over the right edge.
        if (textBox)
            textBox->x = std::min(textBox->x, platform::Display::current().contentWidth() - textBox->contentWidth() -
                                                  view::component::tutorial::TutorialTextBox::SCREEN_EDGE_MARGIN);
    }
};

// Step 5, the purchase: the gift and the buy button come after GIFT_DELAY_MS. A press of the
// active button frees the counter and the button but keeps the screen tinted and blocked until the
// opening scene, or until the purchase fails: then the gift is taken back and the sequence ends.
class Booster5 : public CityStep {
public:
    static constexpr double GIFT_DELAY_MS = 500;
    static constexpr double GIFT_GOLD = 2000;
    explicit Booster5(TutorialPtr c) : CityStep(std::move(c)) {}

    void customTrigger(const std::string& trigger, const nlohmann::json&) override {
        if (trigger == "onCardOpeningCreated") {
            if (auto checkpoints = model<game::model::Checkpoints>("checkpoints")) checkpoints->setReached("tutorial_booster", 1);
            nextStep();
        } else if (trigger == view::component::shop::Booster::PURCHASE_FAILED_TRIGGER) {
            purchaseFailed();
        }
    }

protected:
    void build() override {
        // Above the offers: below the centre the box would cover the first offer's buy button.
        addTextBox("booster_3", 100.0, -100.0);
        if (auto gold = goldCounter()) addHighlighted(gold);
        auto weak = weakSelf<Booster5>();
        after(GIFT_DELAY_MS, [weak] {
            if (auto self = weak.lock()) self->offer();
        });
    }

private:
    std::shared_ptr<game::model::inventory::Resources> purse() const {
        auto inventory = model<game::model::Inventory>("inventory");
        return inventory ? inventory->resources : nullptr;
    }
    void offer() {
        if (auto resources = purse()) {
            resources->updateResources({{"gold", resources->gold.get() + GIFT_GOLD}});
            giftGiven = true;
        }
        auto shop = scene<view::scene::selection::shop::Booster>(BOOSTER_SHOP);
        if (!shop || !shop->pagedList || !shop->pagedList->currentPageItems) return;
        const auto& items = shop->pagedList->currentPageItems->children();
        auto tile = items.size() > 1 ? std::dynamic_pointer_cast<view::component::shop::Booster>(items[1]) : nullptr;
        if (!tile || !tile->button) return;
        button = tile->button;
        addClickable(tile->button);
        auto weak = weakSelf<Booster5>();
        wrapPress(tile->button, [weak] {
            if (auto self = weak.lock()) self->pressed();
        });
    }
    // The press of the active button: the screen stays tinted and blocked.
    void pressed() {
        if (auto b = button.lock()) restore(b);
        if (auto gold = goldCounter()) restore(gold);
        if (textBox) textBox->removeSelf();
        auto weak = weakSelf<Booster5>();
        // The press runs inside the button's own handler: it gets its handler back afterwards.
        after(0, [weak] {
            if (auto self = weak.lock()) self->releasePresses();
        });
    }
    static platform::DisplayObjectPtr goldCounter() {
        auto shop = scene<view::scene::selection::shop::Booster>(BOOSTER_SHOP);
        auto bar = shop ? std::dynamic_pointer_cast<view::element::ResourceBar>(
                              shop->foregroundLayer.getViewElement("game.view.element.ResourceBar"))
                        : nullptr;
        if (!bar) return nullptr;
        auto it = bar->resourceDisplayObjs.find("gold");
        return it != bar->resourceDisplayObjs.end() ? it->second : nullptr;
    }
    void purchaseFailed() {
        if (auto resources = purse(); resources && giftGiven)
            resources->updateResources({{"gold", std::max(0.0, resources->gold.get() - GIFT_GOLD)}});
        giftGiven = false;
        restoreAll();
        if (auto c = getController()) c->finishCurrentTutorial();
    }

    std::weak_ptr<core::widget::Button> button;
    bool giftGiven = false;
};

std::shared_ptr<view::overlay::booster::RevealCard> reveal() { return CityStep::currentOverlay<view::overlay::booster::RevealCard>(); }

// Presses the reveal overlay's button of that member when it shows one; false without.
bool pressRevealButton(const char* member) {
    auto overlay = reveal();
    if (!overlay) return false;
    auto button = std::dynamic_pointer_cast<core::widget::Button>(overlay->getTutorialObject(member).object);
    if (!button || !button->isValid() || !button->isVisible) return false;
    button->triggerPressEvent();
    return true;
}

class Booster6 : public CityStep {
public:
    explicit Booster6(TutorialPtr c) : CityStep(std::move(c)) {}
    void customTrigger(const std::string& trigger, const nlohmann::json&) override {
        if (trigger == "onCardRevealing") {
            if (textBox) textBox->removeSelf();
        } else if (trigger == "onCardRevealed") {
            nextStep();
        }
    }

protected:
    void build() override {
        auto opening = scene<view::scene::shop::booster::Opening>(view::scene::shop::booster::Opening::SCENE_NAME);
        const bool anyCard = opening && std::any_of(opening->cards.begin(), opening->cards.end(), [](const auto& c) { return c != nullptr; });
        if (!anyCard) {
            // An answer without a card to show: the pack bursts and the shop is the player's again.
            auto weak = weakSelf<Booster6>();
            after(0, [weak] {
                if (auto self = weak.lock())
                    if (auto c = self->getController()) c->finishCurrentTutorial();
            });
            return;
        }
        toFront();
        addTextBox("booster_4", 5.0, 235.0, true);
        // The three cards reach down to the box: it sits on the screen's bottom edge.
        if (textBox) textBox->y = platform::Display::current().contentHeight() - textBox->contentHeight();
        for (const auto& card : opening->cards)
            if (card) addClickable(card);
    }
};

// Steps 7 to 9: the revealed card shown; the tap presses the overlay's button. Steps 7 and 8 are
// laid out for new cards (an OK button); a card the player owns already shows the fusion button
// instead: then they show the fusion text, their tap presses that button, and once the fused card
// is shown a finger points at its OK button.
class RevealStep : public CityStep {
public:
    RevealStep(TutorialPtr c, std::string key, const char* button, bool endsWhenShown)
        : CityStep(std::move(c)), key(std::move(key)), button(button), endsWhenShown(endsWhenShown) {}
    void customTrigger(const std::string& trigger, const nlohmann::json&) override {
        if (trigger == "onCardShown") {
            if (endsWhenShown) {
                nextStep();
                return;
            }
            // The screen is free for the next card.
            restoreAll();
            if (auto layer = getClickLayer()) layer->removeSelf();
            if (fused)
                if (auto overlay = reveal(); overlay && overlay->okButton && overlay->okButton->isValid()) {
                    const auto at = pointIn(overlay->okButton, 0.5, 0.5);
                    tapAt(at.x, at.y);
                }
        } else if (trigger == "onCardRevealed" && !endsWhenShown) {
            nextStep();
        }
    }

protected:
    void build() override {
        auto overlay = reveal();
        fused = !endsWhenShown && overlay && overlay->info.action == "replaced";
        // The card stands almost the screen's height: the box goes beside it.
        auto drawn = overlay ? overlay->getTutorialObject("drawn").object : nullptr;
        addTextBoxTapToContinueBeside(fused ? FUSION_KEY : key, drawn, true);
        if (drawn) addHighlighted(drawn);
    }
    void onClick() override {
        if (textBox) textBox->fadeOut({});
        if (!pressRevealButton(button) && !endsWhenShown) pressRevealButton("fusionButton");
    }

private:
    static constexpr const char* FUSION_KEY = "booster_7";
    std::string key;
    const char* button;
    bool endsWhenShown;
    bool fused = false;
};

class Booster7 : public RevealStep {
public:
    explicit Booster7(TutorialPtr c) : RevealStep(std::move(c), "booster_5", "okButton", false) {}
};
class Booster8 : public RevealStep {
public:
    explicit Booster8(TutorialPtr c) : RevealStep(std::move(c), "booster_6", "okButton", false) {}
};
class Booster9 : public RevealStep {
public:
    explicit Booster9(TutorialPtr c) : RevealStep(std::move(c), "booster_7", "fusionButton", true) {}
};

class Booster10 : public CityStep {
public:
    explicit Booster10(TutorialPtr c) : CityStep(std::move(c)) {}

protected:
    void build() override {
        addTextBoxTapToContinue("booster_8", 20.0, 225.0, true);
        if (auto decks = gameController<controller::Decks>("decks")) decks->fetchDecks();
    }
    void onClick() override {
        if (textBox) textBox->fadeOut({});
        pressRevealButton("okButton");
        nextStep();
    }
};

}  // namespace

ORV_REGISTER_TUTORIAL_STEP("booster", 1, Booster1);
ORV_REGISTER_TUTORIAL_STEP("booster", 2, Booster2);
ORV_REGISTER_TUTORIAL_STEP("booster", 3, BoosterText<3>);
ORV_REGISTER_TUTORIAL_STEP("booster", 4, BoosterText<4>);
ORV_REGISTER_TUTORIAL_STEP("booster", 5, Booster5);
ORV_REGISTER_TUTORIAL_STEP("booster", 6, Booster6);
ORV_REGISTER_TUTORIAL_STEP("booster", 7, Booster7);
ORV_REGISTER_TUTORIAL_STEP("booster", 8, Booster8);
ORV_REGISTER_TUTORIAL_STEP("booster", 9, Booster9);
ORV_REGISTER_TUTORIAL_STEP("booster", 10, Booster10);

}  // namespace game::controller::tutorial::steps
