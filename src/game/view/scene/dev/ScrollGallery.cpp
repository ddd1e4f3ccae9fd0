/*
 * Fills a scene's view with three scrolling areas fed by numbered dummy models. populate() builds
 * the whole tree under one GalleryRoot group, which also stores the objects that must outlive the
 * call. onShow() and onHide() find that root again among the view's children and switch its
 * pan-and-zoom view on and off, so a group filled by calling populate() directly gets no such
 * switching from here. In the paged area an arrow calls PagedScreen, which moves the Pages model
 * that the list and the dots were both created from.
 */
#include "game/view/scene/dev/ScrollGallery.h"

#include <string>
#include <vector>

#include "core/ClassRegistry.h"
#include "core/widget/ScrollListVertical.h"
#include "core/widget/ScrollView.h"
#include "core/widget/Text.h"
#include "game/model/Pages.h"
#include "game/view/component/pageview/PageControl.h"
#include "game/view/component/pageview/PagedList.h"
#include "game/view/element/button/Arrow.h"
#include "platform/display/Shapes.h"

namespace game::view::scene::dev {

namespace {

// One name is registered under two base types, and a dotted path is added as a second name under
// the first. Each factory makes a new scene.
ORV_REGISTER_CLASS(ScrollGallery::REGISTRY_NAME, core::application::view::Scene,
                   [] { return std::make_shared<ScrollGallery>(); });
ORV_REGISTER_CLASS(ScrollGallery::REGISTRY_NAME, platform::Scene, [] { return std::make_shared<ScrollGallery>(); });
ORV_REGISTER_CLASS("game.view.scene.dev.ScrollGallery", core::application::view::Scene,
                   [] { return std::make_shared<ScrollGallery>(); });

using core::widget::scrollListVertical::Item;
using game::model::Pages;
using game::view::component::pageview::PageControl;
using game::view::component::pageview::PagedList;

struct Numbered : core::application::Model {
    explicit Numbered(int n) : n(n) {}
    int n;
};

std::shared_ptr<core::widget::Text> label(const std::string& text, const char* size = "info", const char* color = "white") {
    core::widget::TextOptions t;
    t.fontSize = size;
    t.fontColor = color;
    return core::widget::Text::create(text, t);
}

// Repeats every seven numbers: n = 7 gives f = 0 and the bluest colour (0.25, 0.45, 0.75), n = 6
// gives f = 6/7 and about (0.68, 0.45, 0.41). Expects n >= 0, since a negative remainder would
// push red below its range.
platform::Color tint(int n) {
    const float f = static_cast<float>(n % 7) / 7.0f;
    return {0.25f + 0.5f * f, 0.45f, 0.75f - 0.4f * f, 1};
}

// A list tile whose face exists only while it is loaded.
class Tile : public Item {
public:
    using Item::Item;
    // build() is a separate step after construction, so create tiles through make() and not with
    // the constructor alone. The empty TapFunction means a tile has no tap action of its own.
    static std::shared_ptr<Tile> make(int n) {
        auto tile = platform::makeDisplayObject<Tile>(150.0, 120.0, std::make_shared<Numbered>(n), TapFunction{});
        tile->build();
        return tile;
    }

protected:
    // Builds the face from the model's number alone, so a tile can be unloaded and loaded again
    // with the same look. The cast is unchecked: the model has to be a Numbered, as make() passes.
    void loadResources() override {
        face = std::make_shared<platform::Group>();
        // 140 by 110 at offset 5 leaves a margin of 5 on each side of the 150 by 120 tile, so
        // neighbours appear 10 apart.
        auto box = platform::Rect::create(140, 110, 8);
        box->x = 5;
        box->y = 5;
        box->fill = tint(std::static_pointer_cast<Numbered>(model)->n);
        face->insert(box);
        auto number = label(std::to_string(std::static_pointer_cast<Numbered>(model)->n), "header1");
        number->x = 20;
        number->y = 30;
        face->insert(number);
        insert(face);
    }
    // Must follow a loadResources(), because face is dereferenced without a check. The reset drops
    // the last reference held here, so the group and its children can be freed.
    void unloadResources() override {
        face->removeSelf();
        face.reset();
    }

private:
    std::shared_ptr<platform::Group> face;
};

// The paged list's screen: four numbered cards per page, arrows that move the model.
class PagedScreen : public PagedList::Controller, public Pages::FilterDelegate {
public:
    // Has to agree with the 4 given to the Pages constructor in populate().
    int getItemCountPerPage() const override { return 4; }
    bool isItemVisible(const Pages::Item&) const override { return true; }
    PagedList::ItemViewClass getItemViewClass(const Pages::Item&) const override {
        return [](const Pages::Item& item) -> platform::DisplayObjectPtr {
            const int n = std::static_pointer_cast<Numbered>(item)->n;
            auto card = std::make_shared<platform::Group>();
            auto box = platform::Rect::create(180, 240, 10);
            // The shift by 3 gives card 1 the colour of tile 4.
            box->fill = tint(n + 3);
            card->insert(box);
            auto number = label("Card " + std::to_string(n), "header1");
            number->x = 25;
            number->y = 95;
            card->insert(number);
            return card;
        };
    }
    PlaceholderClass getItemPlaceholderClass() const override {
        return [](Controller&) -> platform::DisplayObjectPtr {
            // Same size and corner radius as a card, so an empty place keeps the card's outline.
            auto slot = platform::Rect::create(180, 240, 10);
            slot->setFillColor(1, 1, 1, 0.12f);
            return slot;
        };
    }
    // Neither handler touches the list. Both dereference model unchecked, so it must be assigned
    // before an arrow can be pressed.
    void gotoPreviousPage() override { model->decreasePageIndex(); }
    void gotoNextPage() override { model->increasePageIndex(); }
    std::shared_ptr<Pages> model;
};

// Holds what the gallery's objects need for as long as the gallery group lives.
class GalleryRoot : public platform::Group {
public:
    std::shared_ptr<PagedScreen> screen;
    std::shared_ptr<core::widget::ScrollView> map;
};

// Coordinates are relative to group. Returning the object with its own type lets a caller go on
// using it in the same expression.
template <class T>
std::shared_ptr<T> place(const std::shared_ptr<platform::Group>& group, std::shared_ptr<T> object, double x, double y) {
    object->x = x;
    object->y = y;
    group->insert(object);
    return object;
}

}  // namespace

ScrollGallery::ScrollGallery() : Scene("game", "dev.scrollGallery") {}

void ScrollGallery::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    populate(view());
}

void ScrollGallery::onShow(const platform::SceneEvent& event) {
    Scene::onShow(event);
    // populate() is static and can't store the map in the scene, so the root's type serves as the
    // marker to find it by. Other children, or a root without a map, are skipped.
    for (const auto& child : view()->children())
        if (auto root = std::dynamic_pointer_cast<GalleryRoot>(child); root && root->map) root->map->activate();
}

void ScrollGallery::onHide(const platform::SceneEvent& event) {
    Scene::onHide(event);
    for (const auto& child : view()->children())
        if (auto root = std::dynamic_pointer_cast<GalleryRoot>(child); root && root->map) root->map->deactivate();
}

void ScrollGallery::populate(const std::shared_ptr<platform::Group>& g) {
    auto root = std::make_shared<GalleryRoot>();
    g->insert(root);
    auto background = platform::Rect::create(1365, 768);
    background->setFillColor(0.17f, 0.2f, 0.24f, 1);
    root->insert(background);
    place(root, label("Scroll gallery", "header1"), 20, 12);

    // A virtualised list of 300 tiles, three per row.
    place(root, label("Scroll list: 300 tiles, loaded near the view"), 20, 52);
    auto frame = platform::Rect::create(470, 650);
    frame->setFillColor(0.1f, 0.12f, 0.15f, 1);
    // Same place and size as the list and inserted before it, so it shows as the list's backdrop.
    place(root, frame, 20, 80);
    auto list = core::widget::ScrollListVertical::create(470, 650);
    // Three tiles of 150 take 450 of the 470 width and leave 20 for the padding. The 300 tiles
    // make 100 rows.
    list->setMaxItemsPerRow(3);
    list->setPadding({10, 10, 10});
    list->useDelayedLoading = false;  // the first window at once, for a still picture
    std::vector<platform::DisplayObjectPtr> tiles;
    // All the tile objects are made here, but their faces wait for loadResources(), which keeps
    // the long list cheap.
    for (int i = 1; i <= 300; ++i) tiles.push_back(Tile::make(i));
    list->initWithItems(tiles);
    list->useDelayedLoading = true;
    place(root, list, 20, 80);

    // A pan-and-zoom view over a grid.
    place(root, label("Pan-and-zoom view: drag, pinch, wheel"), 520, 52);
    core::widget::ScrollViewOptions mapOptions;
    mapOptions.width = 820;
    mapOptions.height = 300;
    // The grid is 20 * 120 = 2400 wide and 12 * 120 = 1440 high. At the smallest scale, 0.6, that
    // is still 1440 by 864, more than the 820 by 300 view, so there is something to pan at each
    // allowed scale.
    mapOptions.scaleMin = 0.6;
    mapOptions.scaleMax = 1.5;
    mapOptions.scrollDeadzone = 10;
    auto map = core::widget::ScrollView::create(mapOptions);
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 20; ++col) {
            // 118 in a step of 120 leaves a gap of 2 that draws the grid lines.
            auto tile = platform::Rect::create(118, 118);
            tile->x = col * 120;
            tile->y = row * 120;
            tile->fill = (row + col) % 2 ? platform::Color{0.35f, 0.5f, 0.3f, 1} : platform::Color{0.45f, 0.6f, 0.35f, 1};
            map->insert(tile);
            // Marks every third row and fourth column with its column and row, for instance "4,3"
            // at x = 490, y = 370, to check positions while panning.
            if (row % 3 == 0 && col % 4 == 0) {
                auto mark = label(std::to_string(col) + "," + std::to_string(row));
                mark->x = col * 120 + 10;
                mark->y = row * 120 + 10;
                map->insert(mark);
            }
        }
    // Half of 820 and 300: at scale 1 this puts the grid's top left corner in the view's top left
    // corner.
    map->centerToCoords(410, 150);
    // Without this onShow() and onHide() would find no map and leave it as it is.
    root->map = map;
    place(root, map, 520, 80);

    // A paged list of 10 cards, four per page, with its dots and arrows, at half size.
    place(root, label("Paged list: swipe or use the arrows"), 520, 400);
    auto screen = std::make_shared<PagedScreen>();
    // The screen comes first because the model takes it as its filter delegate. The model is then
    // stored in the screen for the arrows.
    screen->model = std::make_shared<Pages>(nullptr, 4, screen);
    std::vector<Pages::Item> cards;
    // Ten cards fill pages of 4, 4 and 2, so the last page also shows how unfilled places look.
    for (int i = 1; i <= 10; ++i) cards.push_back(std::make_shared<Numbered>(i));
    screen->model->addItems(cards);
    root->screen = screen;
    // The neighbour pages lie beside the current one: a clip keeps them (and their touches) in the area.
    auto pagedClip = platform::Container::create(820, 300);
    auto pagedArea = std::make_shared<platform::Group>();
    // At 0.6 a layout 1365 wide takes 819, just inside the clip's 820.
    pagedArea->xScale = pagedArea->yScale = 0.6;
    // Minus half the clip's size, which moves the area's origin from the clip's centre to its top
    // left corner. Change these together with the 820 by 300 above.
    pagedArea->x = -410;
    pagedArea->y = -150;
    pagedClip->insert(pagedArea);
    auto paged = PagedList::create(screen, screen->model);
    paged->updateViewedData(screen->model);
    paged->loadCachedPages(100);
    // Offsets inside pagedArea are scaled too: raising the list by 200 moves it 120 on screen, and
    // the dots' -330 moves them 198.
    place(pagedArea, paged, 0, PagedList::LIST_Y - 200);
    place(pagedArea, PageControl::create(screen->model), 0, -330);
    place(root, pagedClip, 520, 430);
    game::view::element::button::ArrowOptions left;
    // The captured shared_ptr keeps the screen, and through it the model, alive as long as the
    // arrow's callback. The arrows go into root, not pagedArea, so they are neither scaled nor
    // clipped.
    left.onPress = [screen] { screen->gotoPreviousPage(); };
    place(root, game::view::element::button::Arrow::create(left), 1180, 650);
    game::view::element::button::ArrowOptions right;
    right.direction = "right";
    right.onPress = [screen] { screen->gotoNextPage(); };
    place(root, game::view::element::button::Arrow::create(right), 1270, 650);
}

}  // namespace game::view::scene::dev
