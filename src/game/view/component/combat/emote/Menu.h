#pragma once
// The emote menu: a blackout and a gradient over the screen, a tap area that closes it and the
// drop-down of five emotes. It opens (400 ms) and closes (400 ms until it can open again) and can
// be neither opened nor closed meanwhile; it does not open in a tutorial combat. A pressed emote
// closes the menu and is sent; while emotes are blocked the items are inactive and take no presses.
#include <memory>
#include <vector>

#include "core/Observable.h"
#include "core/TouchHandler.h"
#include "game/view/component/combat/emote/EmoteSubmenu.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Events.h"

namespace game::view::component::combat::emote {

class Menu : public platform::Group {
public:
    static constexpr int ITEMS = 5;
    static constexpr double OPEN_MS = 400, CLOSE_FADE_MS = 200, CLOSE_MS = 400, GRADIENT_WIDTH = 600;

    // Follows the combat's emote block (the observable may go before the menu).
    static std::shared_ptr<Menu> create(core::Observable<bool>& emoteBlocked);

    void toggle();
    void show();
    void hide();
    bool canShow() const;
    bool canHide() const { return !animating_; }
    bool isShown() const { return shown_; }
    bool isAnimating() const { return animating_; }
    // An item press (1 to 5).
    void onItemPress(int number);

    const std::shared_ptr<EmoteSubmenu>& dropDown() const { return dropDown_; }
    const std::shared_ptr<platform::Rect>& tapArea() const { return tapArea_; }
    const char* typeName() const override { return "game.view.component.combat.emote.Menu"; }

protected:
    void onRemove() override;

private:
    void build(core::Observable<bool>& emoteBlocked);
    std::shared_ptr<platform::Rect> blackout_, tapArea_;
    std::shared_ptr<platform::Group> gradient_;
    std::shared_ptr<EmoteSubmenu> dropDown_;
    std::shared_ptr<core::TouchHandler> touchHandler_;
    core::WeakObservable<core::Observable<bool>> emoteBlocked_;
    platform::EventDispatcher::ListenerId frameListener_ = 0;
    bool shown_ = false, animating_ = false;
    std::string tag_;
};

}  // namespace game::view::component::combat::emote
