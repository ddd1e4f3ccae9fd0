/*
 * Turns the class registry into a tappable list of screens. The constructor takes the catalogue
 * once, onCreate makes a tile for each entry, and a tap leads back through the tile's model to
 * open, which redirects to a scene or shows an overlay. The params are worked out at the moment of
 * the tap, so they follow the inventory as it is then. Names matter throughout: the package prefix
 * decides whether a class is a scene or an overlay, and the rest of the path becomes the name it
 * is opened by.
 */
#include "game/view/scene/dev/Screens.h"

#include <algorithm>
#include <cctype>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/layer/OverlayLayerManager.h"
#include "core/application/view/Manager.h"
#include "core/widget/Text.h"
#include "core/widget/scrollListVertical/Item.h"
#include "game/model/Inventory.h"
#include "game/model/inventory/Cards.h"
#include "game/model/inventory/Heroes.h"
#include "game/view/element/card/Support.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace game::view::scene::dev {

namespace {

// The path holds ".dev.", so catalogue leaves this scene out of its own list. Passed through
// sceneNameOf it gives "dev.screens", the same as SCENE_NAME.
ORV_REGISTER_CLASS(Screens::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<Screens>(); });

// The final dot belongs to the prefix: it is cut off with it, and it keeps a package whose name
// merely starts the same way from matching.
constexpr const char* SCENE_PACKAGE = "game.view.scene.";
// The size is the grid step of a tile; the visible box is drawn 6 points smaller both ways.
constexpr double TILE_WIDTH = 440, TILE_HEIGHT = 40, LIST_TOP = 60;

// Wraps an entry as a model, the form in which a list item carries its data and hands it to the
// tap handler.
struct EntryModel : core::application::Model {
    explicit EntryModel(Screens::Entry entry) : entry(std::move(entry)) {}
    Screens::Entry entry;
};

// One name on a tile; scenes and overlays in two tints.
class Tile : public core::widget::scrollListVertical::Item {
public:
    using Item::Item;
    // The way to create a tile: it guarantees that the model is an EntryModel, which the unchecked
    // casts in loadResources and in the tap handler rely on. build is called on the finished
    // object, as virtual calls made inside a base constructor would not reach the overrides below.
    static std::shared_ptr<Tile> make(const Screens::Entry& entry, TapFunction onTap) {
        auto tile = platform::makeDisplayObject<Tile>(TILE_WIDTH, TILE_HEIGHT, std::make_shared<EntryModel>(entry), std::move(onTap));
        tile->build();
        return tile;
    }

protected:
    void loadResources() override {
        const auto& entry = std::static_pointer_cast<EntryModel>(model)->entry;
        // Everything drawn goes under this one group, so that unloadResources can take it away in
        // a single step.
        face = std::make_shared<platform::Group>();
        // A box of 434 by 34 set in by 3 on each side leaves a gap of 6 points between
        // neighbouring tiles.
        auto box = platform::Rect::create(TILE_WIDTH - 6, TILE_HEIGHT - 6, 6);
        box->x = 3;
        box->y = 3;
        box->fill = entry.kind == Screens::Entry::Kind::Scene ? platform::Color{0.22f, 0.36f, 0.5f, 1}
                                                              : platform::Color{0.42f, 0.3f, 0.5f, 1};
        face->insert(box);
        core::widget::TextOptions t;
        t.fontSize = "info";
        t.fontColor = "white";
        auto label = core::widget::Text::create(entry.name, t);
        label->x = 12;
        label->y = (TILE_HEIGHT - label->contentHeight()) / 2;
        face->insert(label);
        insert(face);
    }
    // Needs a loadResources before it, since face is used without a check. Afterwards the tile is
    // empty and can be loaded again.
    void unloadResources() override {
        face->removeSelf();
        face.reset();
    }

private:
    std::shared_ptr<platform::Group> face;
};

// Matches the word anywhere in the path, with this exact capitalisation.
bool isFixture(const std::string& name) { return name.find("Fixture") != std::string::npos; }

}  // namespace

// Drops the scene package if the path starts with it, then lowers the first letter of the last
// part only; earlier parts keep their case. A path from elsewhere keeps its full length.
std::string Screens::sceneNameOf(const std::string& classPath) {
    std::string name = classPath.rfind(SCENE_PACKAGE, 0) == 0 ? classPath.substr(std::string(SCENE_PACKAGE).size()) : classPath;
    const auto dot = name.rfind('.');
    const auto first = dot == std::string::npos ? 0 : dot + 1;
    // The check covers an empty name and one that ends in a dot. The cast to unsigned char is
    // needed because tolower is undefined for negative char values.
    if (first < name.size()) name[first] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[first])));
    return name;
}

std::vector<Screens::Entry> Screens::catalogue() {
    auto& registry = core::ClassRegistry::instance();
    const std::string overlays = core::application::layer::OverlayLayerManager::OVERLAY_PACKAGE;
    std::vector<Entry> scenes, overlayEntries;
    for (const auto& n : registry.names()) {
        if (isFixture(n)) continue;
        // The prefix alone is not enough: canBuild also drops classes of the package that are
        // registered under some other base and could not be opened as a scene.
        if (n.rfind(SCENE_PACKAGE, 0) == 0 && n.find(".dev.") == std::string::npos &&
            registry.canBuild<core::application::view::Scene>(n)) {
            const auto name = sceneNameOf(n);
            // Compared after the conversion, so the class path ending in "Main" is meant here.
            if (name != "main") scenes.push_back({Entry::Kind::Scene, name});
        }
        if (n.rfind(overlays, 0) == 0 && registry.canBuild<core::application::layer::Overlay>(n))
            overlayEntries.push_back({Entry::Kind::Overlay, n.substr(overlays.size())});
    }
    // Plain byte order, in which capitals sort before small letters. The two groups are sorted
    // apart and joined afterwards, which keeps scenes in front.
    auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(scenes.begin(), scenes.end(), byName);
    std::sort(overlayEntries.begin(), overlayEntries.end(), byName);
    scenes.insert(scenes.end(), overlayEntries.begin(), overlayEntries.end());
    return scenes;
}

// A snapshot: classes registered after this point do not appear in the list.
Screens::Screens() : Scene("game", SCENE_NAME), entries_(catalogue()) {}

// Does nothing while there is no game application or view manager.
void Screens::open(const Entry& entry) {
    auto game = core::gameApplication();
    if (!game || !game->view) return;
    if (entry.kind == Entry::Kind::Scene) {
        game->view->redirect(entry.name, {.params = sceneParams(entry.name), .time = 0});
    } else {
        game->view->showOverlay(entry.name, {.params = overlayParams(entry.name), .time = 0});
    }
}

nlohmann::json Screens::sceneParams(const std::string& scene) {
    // As a new deck opens it.
    if (scene == "scrollListVertical.heroSelection") return {{"hideNavigationBar", true}, {"hideXpBar", true}};
    // An explicit empty object, because a default-constructed json value would be null.
    return nlohmann::json::object();
}

nlohmann::json Screens::overlayParams(const std::string& overlay) {
    auto game = core::gameApplication();
    auto inventory = game ? game->getModel<model::Inventory>("inventory") : nullptr;
    // Cards and heroes are both required, even for an overlay that shows only one of them;
    // otherwise the overlay opens with empty params.
    if (!inventory || !inventory->cards || !inventory->heroes) return nlohmann::json::object();
    const auto& display = platform::Display::current();
    const nlohmann::json centre = {{"startX", display.contentWidth() / 2}, {"startY", display.contentHeight() / 2}};
    // The owned card with the most abilities.
    std::shared_ptr<model::card::Inventory> card;
    nlohmann::json cards = nlohmann::json::array();
    const auto& list = inventory->cards->list;
    // The list counts from 1, so the last index is getCount() itself. Empty places are skipped.
    for (int i = 1; i <= list.getCount(); ++i)
        if (auto c = list.getByIndex(i).value_or(nullptr)) {
            cards.push_back(element::card::modelRef(c));
            // Strictly greater, so the earliest card wins a tie: with 2, 4 and 4 abilities the
            // second card is chosen.
            if (!card || c->getSkillInfos().size() > card->getSkillInfos().size()) card = c;
        }
    auto hero = inventory->heroes->list.getByIndex(1).value_or(nullptr);
    nlohmann::json params = nlohmann::json::object();
    // Each branch also asks for its card or hero. A player who owns none falls through to the
    // empty object, as does any overlay not named here.
    if (overlay == "card.Detail" && card) {
        params = centre;
        params["model"] = element::card::modelRef(card);
    } else if (overlay == "card.Upgrade" && card) {
        // The list holds every owned card, the chosen one included.
        params = {{"cardModel", element::card::modelRef(card)}, {"cardModelList", cards}};
    } else if (overlay == "character.Detail" && hero) {
        params = centre;
        params["model"] = element::card::modelRef(hero);
    }
    return params;
}

void Screens::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    auto& display = platform::Display::current();
    const double width = display.contentWidth(), height = display.contentHeight();
    auto background = platform::Rect::create(width, height);
    background->setFillColor(0.12f, 0.14f, 0.17f, 1);
    view()->insert(background);

    core::widget::TextOptions t;
    t.fontSize = "header2";  // one line also at 1024 points wide
    t.fontColor = "white";
    auto title = core::widget::Text::create(std::to_string(entries_.size()) + " screens (blue: scene, violet: overlay): tap one to open it", t);
    title->x = 20;
    title->y = 14;
    view()->insert(title);

    // At 1024 points, 984 / 440 is cut to 2 tiles per row, the list becomes 900 wide and starts at
    // x = 62. The lower bound of 1 keeps a column on displays narrower than 480.
    const int perRow = std::max(1, static_cast<int>((width - 40) / TILE_WIDTH));
    const double listWidth = perRow * TILE_WIDTH + 20;
    list_ = core::widget::ScrollListVertical::create(listWidth, height - LIST_TOP - 10);
    list_->setMaxItemsPerRow(perRow);
    list_->setPadding({10, 10, 10});
    // Weak, because the scene owns the list, the list its tiles and the tiles this handler: a
    // shared pointer would close the circle and the scene would never be freed. shared_from_this
    // works only once a shared_ptr owns the scene, so this cannot move into the constructor.
    std::weak_ptr<Screens> weak = std::static_pointer_cast<Screens>(shared_from_this());
    std::vector<platform::DisplayObjectPtr> tiles;
    for (const auto& entry : entries_)
        tiles.push_back(Tile::make(entry, [weak](const core::widget::scrollListVertical::Item::Model& m) {
            if (auto self = weak.lock()) self->open(std::static_pointer_cast<EntryModel>(m)->entry);
        }));
    // Delayed loading is off only while the list takes in the tiles and is switched on again right
    // after, so these three lines have to stay in this order.
    list_->useDelayedLoading = false;
    list_->initWithItems(tiles);
    list_->useDelayedLoading = true;
    list_->x = (width - listWidth) / 2;
    list_->y = LIST_TOP;
    view()->insert(list_);
}

}  // namespace game::view::scene::dev
