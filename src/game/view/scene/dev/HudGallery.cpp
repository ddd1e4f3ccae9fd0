/*
 * Fills one screen with HUD widgets fed from made-up values, so no server state is needed to look
 * at them. onCreate first builds the resources and the character, then hands those same objects to
 * the widgets that read a model; the others get literal numbers. A column of buttons on the right
 * is made from dialogNames, and each press runs openDialog, which builds the params for that
 * dialog and shows it through the application's view manager. Widgets are inserted back to front,
 * starting with the backdrop.
 */
#include "game/view/scene/dev/HudGallery.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/widget/Text.h"
#include "game/model/Card.h"
#include "game/view/component/city/MainNavi.h"
#include "game/view/element/LoadingBar.h"
#include "game/view/element/ResourceBar.h"
#include "game/view/element/TextSlider.h"
#include "game/view/element/Timer.h"
#include "game/view/element/Tooltip.h"
#include "game/view/element/account/AccountProgress.h"
#include "game/view/element/button/Text.h"
#include "game/view/element/meters/CurvedSegmentMeter.h"
#include "game/view/element/switch/Group.h"
#include "game/view/element/text/Description.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace game::view::scene::dev {

ORV_REGISTER_CLASS(HudGallery::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<HudGallery>(); });

namespace {
using namespace game::view::element;

// A resource bar over the gallery's own purse.
class GalleryBar : public ResourceBar {
public:
    // Both pointers must be set before init, because amountOf dereferences them without a check.
    std::shared_ptr<model::inventory::Resources> purse;
    std::shared_ptr<model::Character> character;

protected:
    // The rating lives on the character, every other type in the purse. The result is a raw
    // pointer into one of the two, so owner receives the object that contains it: as long as the
    // caller keeps owner, the amount stays alive.
    Resource::Amount* amountOf(const std::string& type, std::shared_ptr<const void>& owner) const override {
        if (type == "rating") {
            owner = character;
            return &character->rating;
        }
        owner = purse;
        return purse->get(type);
    }
};

// Only creates and places the text; the caller still has to insert it into the view.
std::shared_ptr<core::widget::Text> caption(const std::string& text, double x, double y) {
    auto t = core::widget::Text::create(text, {.fontSize = "info", .fontColor = "white"});
    t->x = x;
    t->y = y;
    return t;
}
}  // namespace

HudGallery::HudGallery() : Scene("game", "dev.hudGallery") {}

// The order here is the order of the buttons from top to bottom. A name that needs its own params
// also needs a branch in openDialog.
const std::vector<std::string>& HudGallery::dialogNames() {
    static const std::vector<std::string> names{"general.Error", "general.Question", "infoBox.InfoBox", "combat.Loading",
                                                "event.network.ReconnectingOverlay"};
    return names;
}

// False means there is no application or no view manager to show the dialog with. True only says
// that the overlay was requested.
bool HudGallery::openDialog(const std::string& name) {
    auto app = core::gameApplication();
    if (!app || !app->view) return false;
    core::application::layer::OverlayOptions o;
    if (name == "general.Error")
        o.params = {{"text", "The server could not be reached. Try again?"}, {"title", "Connection lost"},
                    {"onRetry", overlay::general::callbackParam([] {})}};
    else if (name == "general.Question")
        o.params = {{"text", "Leave the deck without saving?"}, {"title", "Unsaved changes"}};
    else if (name == "infoBox.InfoBox")
        o.params = {{"title", "Warning: Memory usage!"}, {"description", {{"texture", "212 MB"}, {"program", "96 MB"}}}};
    // Set after the branches, since each of them assigns the whole of params and would wipe these
    // two. For "combat.Loading" and the reconnecting overlay, which have no branch, they are the
    // only params.
    o.params["backgroundImage"] = "captureScreen";
    o.params["backgroundShow"] = 0;
    app->view->showOverlay(name, o);
    return true;
}

void HudGallery::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    auto backdrop = platform::Rect::create(w, h);
    backdrop->setFillColor(0.16f, 0.2f, 0.28f, 1);
    view()->insert(backdrop);

    resources = std::make_shared<model::inventory::Resources>();
    // The amounts run from six digits down to a single digit and zero, so different text widths
    // show up in one bar.
    resources->updateResources({{"gold", 125300}, {"premium", 40}, {"fire", 1200}, {"air", 75}, {"water", 9}, {"earth", 0}});
    character = std::make_shared<model::Character>();
    character->updateLevelXp(7, 340, 500);
    character->rating.set(1480);

    auto bar = platform::makeDisplayObject<GalleryBar>();
    bar->purse = resources;
    bar->character = character;
    bar->init({{"fire", true}, {"air", true}, {"water", true}, {"earth", true}, {"rating", true}, {"gold", true},
               {"premium", true}, {"alignment", "center"}});
    bar->y = 70;
    view()->insert(bar);

    // Shares the character with the bar above, so both draw from one model.
    auto progress = account::AccountProgress::create({.interactive = false}, character);
    view()->insert(progress);

    view()->insert(caption("Experience bar alone, level emblem alone", 20, 130));
    auto xpOnly = account::WithXp::create({.showLevel = false});
    xpOnly->setLevelXp(3, 80, 100);
    xpOnly->x = 20;
    xpOnly->y = 150;
    view()->insert(xpOnly);
    auto levelOnly = account::WithXp::create({.showXp = false});
    // The experience bar is switched off for this one, so only the level 12 matters to the eye.
    levelOnly->setLevelXp(12, 0, 1);
    levelOnly->x = 300;
    levelOnly->y = 150;
    view()->insert(levelOnly);

    view()->insert(caption("Loading bar 3 of 4", 20, 240));
    auto loading = LoadingBar::create();
    loading->setProgress(3, 4);
    loading->x = 20;
    loading->y = 262;
    view()->insert(loading);

    view()->insert(caption("Timers", 620, 240));
    auto timer = Timer::create();
    // Read as seconds, 3725 is 3600 + 2 * 60 + 5: one hour, two minutes and five seconds. Both
    // timers get the same value, which has an hour part, so the effect of hideHours on the second
    // one can be compared.
    timer->update(3725);
    timer->x = 620;
    timer->y = 262;
    view()->insert(timer);
    auto shortTimer = Timer::create({.hideHours = true, .fontColor = "ffffff", .hideBackground = true});
    shortTimer->update(3725);
    shortTimer->x = 740;
    shortTimer->y = 262;
    view()->insert(shortTimer);

    auto slider = TextSlider::create({}, 0.5, std::string("Music"));
    slider->x = 150;
    slider->y = 340;
    view()->insert(slider);

    auto ring = meters::CurvedSegmentMeter::create("game/assets/img/combat/roundCountdown/off.png",
                                                   "game/assets/img/combat/roundCountdown/on.png", 21, 65, 20);
    ring->turnOn(5);
    ring->x = 880;
    ring->y = 230;
    view()->insert(ring);

    auto filters = switches::Group::create({}, "horizontal", 4, 0);
    // Only "all" is added with true; the four elements follow with false.
    filters->add(true, "all");
    for (const char* e : {"fire", "air", "water", "earth"}) filters->add(false, e);
    filters->x = 20;
    filters->y = 420;
    view()->insert(filters);

    // Two ways to fill a description, side by side in boxes of equal size: the first derives its
    // text from a card model, the second has no card and lays out a marked-up string that parse
    // has split.
    auto card = std::make_shared<model::Card>(nlohmann::json{{"cardId", 17}, {"armorBase", 2}, {"charge", true}});
    auto description = text::Description::create(card, 24, 383, 120);
    description->x = 20;
    description->y = 520;
    view()->insert(description);
    auto markup = platform::makeDisplayObject<text::Description>(383, 120);
    markup->layOut(text::Description::parse("[b]Charge[/b]. Deals 3 damage to ([b]all[/b]) enemies"), 24);
    markup->x = 420;
    markup->y = 520;
    view()->insert(markup);

    auto tip = Tooltip::create("Fireball", "Deals 4 damage to one enemy card.");
    view()->insert(tip);
    tip->setPosition(w - 200, 150);  // clamped at the right edge

    auto navi = component::city::MainNavi::create();
    view()->insert(navi);
    navi->init({{"left", {"home", "pvp"}}, {"right", {"shop"}}});

    // Five names at a step of 50 put the buttons at 330, 380, 430, 480 and 530.
    double y = 330;
    for (const auto& name : dialogNames()) {
        // The label is what follows the last dot: "general.Error" gives "Error". A name without a
        // dot would be kept whole, as npos + 1 wraps to 0. The handler copies the name and calls a
        // static method, so it holds no reference to the scene.
        auto button = button::Text::create({.size = "small", .text = name.substr(name.rfind('.') + 1),
                                            .onPress = [name] { openDialog(name); }});
        // Aligned on the right edge, 20 points in, which is possible only once the button exists
        // and its width is known.
        button->x = w - 20 - button->contentWidth();
        button->y = y;
        view()->insert(button);
        y += 50;
    }
}

}  // namespace game::view::scene::dev
