/*
 * Lays out a row of scene buttons and sends presses on to the game's view manager. create gives an
 * empty bar; init fills it and can be called again with another scene, which rebuilds the row. The
 * scene name kept by init decides which button is locked, which press is ignored and which button
 * enableButtons treats as current.
 */
#include "game/view/element/button/NavigationBar.h"

#include <algorithm>

#include "core/ClassRegistry.h"
#include "game/view/element/button/Main.h"
#include "platform/display/Display.h"

namespace game::view::element::button {

ORV_REGISTER_CLASS("game.view.element.button.NavigationBar", platform::DisplayObject, [] { return NavigationBar::create(); });

std::shared_ptr<NavigationBar> NavigationBar::create() { return platform::makeDisplayObject<NavigationBar>(); }

const std::vector<std::string>& NavigationBar::navigationOptions() {
    static const std::vector<std::string> list = {"library", "mine", "scrollListVertical.card.upgrade", "selection.deckedit"};
    return list;
}

std::string NavigationBar::iconNameOf(const std::string& sceneName) {
    if (sceneName == "scrollListVertical.card.upgrade") return "cardupgrade";
    // Two scenes share "decks", although only "selection.deckedit" has a button in the bar.
    if (sceneName == "selection.deck" || sceneName == "selection.deckedit") return "decks";
    if (sceneName == "selection.shop") return "shop";
    if (sceneName == "library") return "library";
    return "mine";
}

void NavigationBar::init(const nlohmann::json& params) {
    std::optional<std::string> name;
    if (params.is_object()) {
        auto it = params.find("sceneName");
        if (it != params.end() && it->is_string()) name = it->get<std::string>();
    }
    // The same scene again keeps the existing buttons; two calls without a name also count as the
    // same. The group check lets the very first call through even when no name is given.
    if (buttonsGroup_ && name == sceneName_) return;
    sceneName_ = name;

    if (buttonsGroup_) buttonsGroup_->removeSelf();
    buttons_.clear();
    buttonsGroup_ = platform::Group::create();
    // The buttons belong to the bar, so their callbacks hold it weakly to avoid an ownership
    // cycle.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    double nextX = 0;
    for (const auto& scene : navigationOptions()) {
        NavigationOptions o;
        o.type = iconNameOf(scene);
        o.onPress = [weak, scene] {
            if (auto self = std::static_pointer_cast<NavigationBar>(weak.lock())) self->onButtonPress(scene);
        };
        auto b = Navigation::create(o);
        if (sceneName_ && scene == *sceneName_) {
            // State before lock: a locked button ignores state changes and would stay on its
            // "active" frame.
            b->setState("on");
            b->setLocked(true);
        }
        b->x = nextX;
        // With buttons 100 wide, the x values run 0, 120, 240, 360.
        nextX += b->width() + BUTTON_GAP;
        buttonsGroup_->insert(b);
        buttons_.push_back(b);
    }
    insert(buttonsGroup_);

    const auto& display = platform::Display::current();
    // Measured once all buttons are in. With a display 1024 wide and a row 460 wide, centring
    // gives 512 - 230 = 282, so the minimum of 300 applies.
    const platform::Bounds b = buttonsGroup_->childrenBounds();
    // Centred, but on narrow screens clear of the main navigation's buttons at the left.
    buttonsGroup_->x = std::max(display.contentWidth() / 2 - b.width() / 2, MAIN_NAVIGATION_RIGHT);
    // Puts the middle of the row 56 above the bottom: 768 high with a row of 80 gives y = 768 - 56
    // - 40 = 672.
    buttonsGroup_->y = display.contentHeight() - CENTER_ABOVE_BOTTOM - b.height() / 2;
}

void NavigationBar::onButtonPress(const std::string& scene) {
    if (sceneName_ && scene == *sceneName_) return;
    redirectGameView(scene);
}

void NavigationBar::enableButtons(bool areEnabled) {
    const std::string current = sceneName_ ? iconNameOf(*sceneName_) : std::string();
    for (const auto& b : buttons_) {
        // Compared by icon name, so a bar opened for "selection.deck" treats the "decks" button as
        // current.
        if (sceneName_ && b->getType() == current) {
            // The lock is lifted just long enough for the new state to reach the frame.
            b->setLocked(false);
            b->setState(areEnabled ? "on" : "off");
            b->setLocked(true);
        } else {
            b->setState(areEnabled ? "active" : "off");
        }
        if (areEnabled) b->activate();
        else b->deactivate();
    }
}

}  // namespace game::view::element::button
