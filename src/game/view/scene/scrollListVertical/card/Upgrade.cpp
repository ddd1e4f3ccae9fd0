/*
 * Lists the owned cards for upgrading and keeps the list in step with the upgrade overlay. A
 * filter pass reaches cardsFiltered, which subscribes to the level of the listed cards; a level
 * change just records the card. A tap runs openUpgrade, which listens for the overlay's closing
 * and opens it; overlayClosing then rebuilds the list and scrolls to the recorded card. The
 * listener and the level subscriptions are dropped in onDestroy and again in the destructor.
 */
#include "game/view/scene/scrollListVertical/card/Upgrade.h"

#include <algorithm>
#include <cmath>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/controller/Tutorial.h"
#include "game/model/Translate.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/scrollListVertical/cardItem/Upgrade.h"

namespace game::view::scene::scrollListVertical::card {

ORV_REGISTER_CLASS("game.view.scene.scrollListVertical.card.Upgrade", core::application::view::Scene,
                   [] { return std::make_shared<Upgrade>(); });

const FilterOrder& Upgrade::sortOrder() {
    // The first differing key decides: level 5 stands before level 4, and at equal level, step and
    // xp a fire card stands before an earth card, rank 1 against 4. The id settles what is left.
    static const FilterOrder order = {{"level", true, {}},
                                      {"step", true, {}},
                                      {"xp", true, {}},
                                      {"element", false, {"fire", "air", "water", "earth"}},
                                      {"mana", true, {}},
                                      {"id", false, {}}};
    return order;
}

Upgrade::Upgrade() : Card(SCENE_NAME, WIDTH, HEIGHT, model::translate("deck", "chooseCard"), sortOrder()) {
    scrollListVertical->setPadding({.head = 40, .tail = 80});
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage",
         {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}, {"effectName", "Default"}}});
    foregroundLayer.addViewElementFactoryData({"game.view.element.ResourceBar",
                                               {{"alignment", "center"},
                                                {"fire", true},
                                                {"water", true},
                                                {"air", true},
                                                {"earth", true},
                                                {"premium", true}}});
    foregroundLayer.addViewElementFactoryData({"game.view.element.screenInfo.InfoButton", {{"overlayClass", INFO_CLASS}}});
    foregroundLayer.addViewElementFactoryData(
        {"game.view.component.city.MainNavi", {{"left", {"home", "pvp"}}, {"right", {"shop"}}}});
}

// Both calls can be repeated without effect, so this also covers a scene that goes away without
// onDestroy.
Upgrade::~Upgrade() {
    dropOverlayListener();
    dropLevelSubscriptions();
}

Card::ItemPtr Upgrade::makeItem(const CardPtr& card, core::widget::scrollListVertical::Item::TapFunction tap) {
    return element::scrollListVertical::cardItem::Upgrade::create(card, std::move(tap));
}

void Upgrade::dropLevelSubscriptions() {
    for (const auto& c : cardModels)
        if (c) c->base.level.unsubscribe(this);
}

void Upgrade::cardsFiltered(const std::vector<CardPtr>& cards) {
    // The old cards are unsubscribed before cardModels is replaced; afterwards those no longer in
    // the list could not be reached.
    dropLevelSubscriptions();
    cardModels = cards;
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    for (const auto& c : cardModels) {
        // The subscription is stored with the card, so a strong pointer in it would keep the card
        // alive through itself.
        std::weak_ptr<model::card::Inventory> weakCard = c;
        c->base.level.subscribe(
            [weak, weakCard, this](const auto&, const auto&) {
                if (weak.expired()) return;
                if (auto card = weakCard.lock()) latestChangedCardModel = card;
            },
            this, false);
    }
}

void Upgrade::onCreate(const platform::SceneEvent& event) {
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    // Set before Card::onCreate, which takes the onTap parameter only when none is set.
    onTap = [weak, this](CardPtr card) {
        if (!weak.expired()) openUpgrade(card);
    };
    Card::onCreate(event);
    scrollListVertical->y = LIST_Y;
    setListMask(MASK, 1, MASK_SCALE_Y);
}

void Upgrade::onShow(const platform::SceneEvent& event) {
    Card::onShow(event);
    if (auto tutorial = controller::Tutorial::ofGame()) tutorial->checkCardUpgradeState();
}

void Upgrade::onDestroy(const platform::SceneEvent& event) {
    dropOverlayListener();
    dropLevelSubscriptions();
    cardModels.clear();
    Card::onDestroy(event);
}

void Upgrade::dropOverlayListener() {
    if (removeOverlayListener) removeOverlayListener();
    removeOverlayListener = nullptr;
}

void Upgrade::openUpgrade(const CardPtr& card) {
    auto application = app();
    if (!card || !application || !application->view) return;
    // A second tap before the overlay closes must not leave two listeners.
    dropOverlayListener();
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    removeOverlayListener = core::globalEvent().addListener("OverlayClosing", [weak, this](const auto&, const nlohmann::json& args) {
        // The event carries the overlay's name either as plain text or as the name field of an
        // object.
        const bool ours = args.is_string() ? args.get<std::string>() == "card.Upgrade"
                                           : args.is_object() && args.value("name", "") == "card.Upgrade";
        if (!ours || weak.expired()) return;
        overlayClosing();
    });
    nlohmann::json list = nlohmann::json::array();
    // The whole filtered list goes along in its shown order.
    for (const auto& c : cardModels) list.push_back(element::card::modelRef(c));
    core::application::layer::OverlayOptions o;
    o.params = {{"cardModel", element::card::modelRef(card)}, {"cardModelList", list}};
    application->view->showOverlay("card.Upgrade", std::move(o));
}

void Upgrade::overlayClosing() {
    dropOverlayListener();
    // Without a level change the list and its scroll position stay as they are.
    if (!latestChangedCardModel) return;
    const auto changedId = latestChangedCardModel->id;
    refreshWithReset();
    auto it = std::find_if(cardModels.begin(), cardModels.end(), [&](const CardPtr& c) { return c->id == changedId; });
    // scrollToIndex counts from 1, so the card at position 0 gives 1. cardModels was replaced by
    // refreshWithReset, and a card the filter now drops is not scrolled to.
    if (it != cardModels.end()) scrollListVertical->scrollToIndex(static_cast<int>(it - cardModels.begin()) + 1, SCROLL_MS);
    latestChangedCardModel = nullptr;
}

}  // namespace game::view::scene::scrollListVertical::card
