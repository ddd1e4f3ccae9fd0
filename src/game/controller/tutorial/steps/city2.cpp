// The sequence "city2", the card upgrade: one given card's upgrade opened and done once, paid for
// with water lent for the step.
#include "core/widget/ScrollListVertical.h"
#include "core/widget/scrollListVertical/Item.h"
#include "core/widget/scrollListVertical/Row.h"
#include "game/controller/tutorial/steps/CityStep.h"
#include "game/model/Card.h"
#include "game/model/Checkpoints.h"
#include "game/model/Inventory.h"
#include "game/view/element/ResourceBar.h"
#include "game/view/overlay/card/Upgrade.h"
#include "game/view/scene/scrollListVertical/card/Upgrade.h"
#include "platform/display/Display.h"

namespace game::controller::tutorial::steps {

namespace {

using UpgradeOverlay = view::overlay::card::Upgrade;
const std::string BOTTOM = "bottom";
constexpr double CARD_ID = 78;
constexpr double LENT_WATER = 40;

std::shared_ptr<UpgradeOverlay> upgradeOverlay() { return CityStep::currentOverlay<UpgradeOverlay>(); }

// The paths are looked up in the overlay open at the moment of the call, and a missing overlay or
// object lifts nothing. The lift is a pointer to a CityStep member, so one helper serves both the
// clickable and the merely highlighted objects.
void liftPath(CityStep& step, void (CityStep::*lift)(const platform::DisplayObjectPtr&), const char* path) {
    if (auto overlay = upgradeOverlay())
        if (auto object = overlay->getTutorialObject(path).object) (step.*lift)(object);
}

// The list item of the card, or the first item of the first row.
platform::DisplayObjectPtr cardItem() {
    // The whole list is searched through getRows, not just the rows in view.
    auto list = CityStep::scene<view::scene::scrollListVertical::card::Upgrade>(view::scene::scrollListVertical::card::Upgrade::SCENE_NAME);
    if (!list || !list->scrollListVertical) return nullptr;
    // The fallback is the first object that really is an Item. If row 1 held none and row 2 had
    // two, it would be the first of row 2.
    platform::DisplayObjectPtr first;
    for (const auto& row : list->scrollListVertical->getRows()) {
        if (!row) continue;
        for (const auto& object : row->getItems()) {
            auto item = std::dynamic_pointer_cast<core::widget::scrollListVertical::Item>(object);
            if (!item) continue;
            if (!first) first = item;
            auto card = std::dynamic_pointer_cast<game::model::Card>(item->getModel());
            // An item whose model is not a Card gets a null json here, which fails the is_object
            // test below. The conditional yields a temporary, and the const reference keeps it
            // alive to the end of the loop body.
            const auto& data = card ? card->data : nlohmann::json();
            // The type tests must come before get, which throws on a value that is not a number.
            // Comparing as double lets 78 and 78.0 both match.
            if (data.is_object() && data.contains("cardId") && data["cardId"].is_number() && data["cardId"].get<double>() == CARD_ID)
                return item;
        }
    }
    return first;
}

// The using-declarations make both lifts public names, so the steps can take their addresses for
// liftPath. A pointer taken as &City2Step::addHighlighted still has the type of a CityStep member
// pointer, which is what liftPath expects.
class City2Step : public CityStep {
public:
    explicit City2Step(TutorialPtr c) : CityStep(std::move(c)) {}
    using CityStep::addClickable;
    using CityStep::addHighlighted;
};

class City2Step1 : public City2Step {
public:
    using City2Step::City2Step;

protected:
    void build() override { addTextBoxTapToContinue("city2_1"); }
};

class City2Step2 : public City2Step {
public:
    using City2Step::City2Step;
    // The text box of this step takes no tap, so this trigger is what moves it on. By then the
    // upgrade overlay is open, and the next steps look their objects up in it.
    void customTrigger(const std::string& trigger, const nlohmann::json&) override {
        if (trigger == "cardUpgradeOpened") nextStep();
    }

protected:
    void build() override {
        // Below the item, or above it when the item lies in the lower half of the screen.
        auto item = cardItem();
        // With a content height of 480 the limit is 240: an item centred at 300 puts the text at
        // the top, one at 240 or less leaves it at the bottom. Without an item the text also goes
        // to the bottom.
        const bool low = item && pointIn(item, 0.5, 0.5).y > platform::Display::current().contentHeight() / 2;
        addTextBox("city2_2", view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET, low ? std::string("top") : BOTTOM);
        if (item) addClickable(item);
    }
};

class City2Step3 : public City2Step {
public:
    using City2Step::City2Step;

protected:
    void build() override {
        addTextBoxTapToContinue("city2_3", view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET, BOTTOM);
        liftPath(*this, &City2Step::addHighlighted, "cardDetail.beforeUpgrade");
        liftPath(*this, &City2Step::addHighlighted, "cardDetail.afterUpgrade");
    }
};

class City2Step4 : public City2Step {
public:
    using City2Step::City2Step;

protected:
    void build() override {
        addTextBoxTapToContinue("city2_4", view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET, -100.0);
        liftPath(*this, &City2Step::addHighlighted, "upgradeStepButtonGroup");
        liftPath(*this, &City2Step::addHighlighted, "cardDetail.xpBar");
    }
};

// Lends what the offered card's upgrade costs, in the card's own element, while the step is
// shown: the button is built against the raised amount, and rebuilt when the upgrade's press takes
// the loan back (the answer sets the real amount). Without a price known, 40 of the element.
class City2Step5 : public City2Step {
public:
    using City2Step::City2Step;
    // The loan must go back before nextStep, while the press is still being handled, so that the
    // real amount stands again when the step ends. Other triggers leave both the loan and the step
    // alone.
    void customTrigger(const std::string& trigger, const nlohmann::json&) override {
        if (trigger != "upgradeCardStep") return;
        repay();
        nextStep();
    }

protected:
    void build() override {
        addTextBox("city2_5", view::component::tutorial::TutorialTextBox::STANDARD_X_OFFSET, -100.0);
        auto overlay = upgradeOverlay();
        const auto group = overlay ? overlay->upgradeStepButtonGroup : nullptr;
        // The element has to be settled before lend runs, since lend and the later repayment both
        // read element_. A missing group, a missing card or an empty element name all fall back to
        // water.
        element_ = group && group->card && !group->card->element.empty() ? group->card->element : "water";
        lent_ = group && group->price() > 0 ? group->price() : LENT_WATER;
        // Lending comes before the lifts because it also rebuilds the upgrade button, so the group
        // is lifted with its new button already in place.
        lend(lent_);
        liftPath(*this, &City2Step::addClickable, "upgradeStepButtonGroup");
        liftPath(*this, &City2Step::addHighlighted, "cardDetail.xpBar");
        if (overlay && overlay->resourceBar) {
            // An element the resource bar does not show is not highlighted, and the step works
            // without it.
            auto it = overlay->resourceBar->resourceDisplayObjs.find(element_);
            if (it != overlay->resourceBar->resourceDisplayObjs.end() && it->second) addHighlighted(it->second);
        }
    }

    // Ended from outside (the sequence finished, the screen gone): the loan goes back all the same.
    void onRemove() override {
        repay();
        City2Step::onRemove();
    }

private:
    // Clearing lent_ makes a second call do nothing. The usual end passes here twice, once from
    // the trigger and once from onRemove, and the amount is taken off only once.
    void repay() {
        if (lent_ == 0) return;
        lend(-lent_);
        lent_ = 0;
    }
    // updateResources is given the new total, not the difference. Holding 10 with a price of 25,
    // lending writes 35 and repaying writes 35 - 25 = 10. The held amount is read afresh each
    // time, so a gain of 5 in between survives as 15. An element not held is left untouched.
    void lend(double amount) const {
        if (auto inventory = model<game::model::Inventory>("inventory"); inventory && inventory->resources)
            if (const auto* held = inventory->resources->get(element_))
                inventory->resources->updateResources({{element_, held->get() + amount}});
        // The button is rebuilt after the amount has changed, in both directions, so that it
        // matches what is now held.
        if (auto overlay = upgradeOverlay(); overlay && overlay->upgradeStepButtonGroup) overlay->upgradeStepButtonGroup->createUpgradeButton();
    }
    std::string element_ = "water";
    // Zero means no loan is outstanding, which is the state before build and after repay.
    double lent_ = 0;
};

class City2Step6 : public City2Step {
public:
    using City2Step::City2Step;

protected:
    void build() override {
        addTextBoxTapToContinue("city2_6");
        // The checkpoint is set on the model as soon as the last text is built, without waiting
        // for the tap.
        if (auto checkpoints = model<game::model::Checkpoints>("checkpoints")) checkpoints->setReached("tutorial_card_upgrade", 1);
    }
};

}  // namespace

// Steps 1, 3, 4 and 6 go on with a tap on their text. Steps 2 and 5 wait for the triggers that the
// opening of the upgrade and its press send to customTrigger.
ORV_REGISTER_TUTORIAL_STEP("city2", 1, City2Step1);
ORV_REGISTER_TUTORIAL_STEP("city2", 2, City2Step2);
ORV_REGISTER_TUTORIAL_STEP("city2", 3, City2Step3);
ORV_REGISTER_TUTORIAL_STEP("city2", 4, City2Step4);
ORV_REGISTER_TUTORIAL_STEP("city2", 5, City2Step5);
ORV_REGISTER_TUTORIAL_STEP("city2", 6, City2Step6);

}  // namespace game::controller::tutorial::steps
