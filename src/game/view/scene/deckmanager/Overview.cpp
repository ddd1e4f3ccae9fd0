/*
 * Shows one deck with its hero, cards and name, and offers a button to edit it. The constructor
 * only queues the background and navigation elements; the deck is chosen in onShow, which either
 * redirects to the deck selection or calls build. The chosen deck is also put into a shared
 * holder, through which the PvP button's callback reads its id when asked.
 */
#include "game/view/scene/deckmanager/Overview.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/controller/Decks.h"
#include "game/model/Inventory.h"
#include "game/view/element/button/navigation/Pvp.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"
#include "platform/display/Image.h"

namespace game::view::scene::deckmanager {

ORV_REGISTER_CLASS("game.view.scene.deckmanager.Overview", core::application::view::Scene, [] { return std::make_shared<Overview>(); });

Overview::Overview() : Abstract(SCENE_NAME, {{"close", "selection.deckedit"}}) {
    backgroundLayer.addViewElementFactoryData(
        {"game.view.element.FullScreenImage",
         {{"imageName", "game/assets/img/ui/content/background/citysubscreen.jpg"}, {"effectName", "Default"}}});
    // The callback holds the holder weakly and reads it on each call, so it sees the deck that
    // onShow sets later and gets nothing once the scene is gone.
    std::weak_ptr<std::shared_ptr<model::Deck>> deck = shownDeck;
    navigationParams = {{"pvp", overlay::general::typedCallbackParam(element::button::navigation::Pvp::GetDeckId(
                                    [deck]() -> std::optional<std::int64_t> {
                                        auto held = deck.lock();
                                        // Covers both a destroyed scene and one that has no deck.
                                        if (!held || !*held) return std::nullopt;
                                        return (*held)->id;
                                    }))}};
    foregroundLayer.addViewElementFactoryData(
        {"game.view.component.city.MainNavi", {{"left", {"home", "pvp"}}, {"right", {"shop"}}, {"params", navigationParams}}});
    foregroundLayer.addViewElementFactoryData({"game.view.element.button.NavigationBar", {{"sceneName", SCENE_NAME}}});
}

// The callback was registered by this instance's constructor, so it is released here;
// navigationParams is a member to keep its handle until then.
Overview::~Overview() { overlay::general::releaseCallbacks(navigationParams, {"pvp"}); }

void Overview::onShow(const platform::SceneEvent& event) {
    Abstract::onShow(event);
    auto application = app();
    if (!application || !application->view) return;
    auto decks = application->getModel<model::Inventory>("inventory")->decks;
    const nlohmann::json params = event.params.is_object() ? event.params : nlohmann::json::object();
    const auto id = params.find("deckId");
    // An integer deckId looks up that deck, no deckId at all means the deck being edited, and a
    // deckId of another type, such as the string "12", gives no deck.
    if (id != params.end() && id->is_number_integer()) model = decks->getDeckById(id->get<std::int64_t>());
    else if (id == params.end()) model = decks->edit;
    else model = nullptr;
    *shownDeck = model;
    // Also reached when the lookup finds nothing. build must not run then, as it reads the model
    // unchecked.
    if (!model) {
        application->view->redirect("selection.deckedit");
        return;
    }
    build();
}

// Needs a non-null model. Positions are taken from the screen's centre: at a width of 1365 the
// separator starts at 682.5 - 416.5 = 266 and the card panel at 282.5.
void Overview::build() {
    const double centre = platform::Display::current().contentWidth() / 2;
    auto separator = platform::Image::create(SEPARATOR, 833, 138);
    separator->x = centre - 833.0 / 2;
    separator->y = 10;
    view()->insert(separator);
    cards = component::deckmanager::overview::Cards::create(model, PANEL_WIDTH);
    cards->x = centre - PANEL_WIDTH / 2;
    cards->y = PANEL_Y;
    view()->insert(cards);
    hero = component::deckmanager::overview::Hero::create(model, true, "bottom");
    hero->x = centre - 1;
    hero->y = 15;
    view()->insert(hero);
    name = core::widget::Text::create(model->name.get(), {.width = 400, .height = 70, .fontSize = "header1", .fontColor = "beige",
                                                          .verticalAlign = "center", .horizontalAlign = "left"});
    // Lines up with the left edge of the 800 wide card panel; being 400 wide, the text ends at the
    // centre, where the hero begins.
    name->x = centre - 400;
    name->y = 50;
    view()->insert(name);
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    // The model is read at the press, not captured here, and the weak pointer is tested before
    // this is used.
    buttonEditDeck = element::button::Icon::create({.icon = "edit", .onPress = [weak, this] {
                                                        auto decks = weak.expired() ? nullptr : controller::Decks::ofGame();
                                                        if (decks) decks->startEditDeck(model);
                                                    }});
    buttonEditDeck->x = 20;
    buttonEditDeck->y = 20;
    view()->insert(buttonEditDeck);
}

}  // namespace game::view::scene::deckmanager
