/*
 * Shows an error message with a retry and a cancel button. A press looks up that button's
 * callback, hides the dialog and, once the hide is complete, runs the callback and then forgets
 * both handles. Cancel works like retry and runs onCancel when the params carry one.
 */
#include "game/view/overlay/general/Error.h"

#include "core/ClassRegistry.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/general/Message.h"

namespace game::view::overlay::general {

ORV_REGISTER_CLASS("game.view.overlay.general.Error", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Error>(); });

Error::Error() {
    options.width = WIDTH;
    options.height = HEIGHT;
    // With no close button and no closing by a tap beside it, the player has to pick one of the
    // two buttons.
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

bool Error::hasHeader() { return hasTitle(params); }

std::optional<std::string> Error::getTitle(const nlohmann::json& p) { return textParam(p, "title"); }

std::shared_ptr<platform::Group> Error::createContent() {
    auto group = Popup::createContent();
    const double cw = options.contentWidth, ch = options.contentHeight;
    group->insert(messageText(params, cw, ch));
    // The handlers own a copy of the params and never touch the dialog, because their second half
    // runs after the hide, when the dialog may be gone.
    const nlohmann::json kept = params;
    auto retry = element::button::Text::create({.text = model::translate("general", "retry"), .onPress = [kept] {
        // Taken out before the hide, so the function is held by the closure and no longer depends
        // on its registry entry.
        auto onRetry = callbackOf(kept, "onRetry");
        hideThen([onRetry, kept] {
            if (onRetry) onRetry();
            releaseCallbacks(kept, {"onRetry", "onCancel"});
        });
    }});
    auto cancel = element::button::Text::create({.color = "red", .text = model::translate("general", "cancel"),
                                                 .onPress = [kept] {
                                                     auto onCancel = callbackOf(kept, "onCancel");
                                                     hideThen([onCancel, kept] {
                                                         if (onCancel) onCancel();
                                                         releaseCallbacks(kept, {"onRetry", "onCancel"});
                                                     });
                                                 }});
    // The buttons stand 20 to either side of the middle: with a content width of 600 and a retry
    // 200 wide, retry runs from 80 to 280 and cancel starts at 320. The + 20 in y lets both reach
    // 20 below the content area.
    retry->x = cw / 2 - retry->contentWidth() - 20;
    retry->y = ch - retry->contentHeight() + 20;
    cancel->x = cw / 2 + 20;
    cancel->y = ch - cancel->contentHeight() + 20;
    group->insert(retry);
    group->insert(cancel);
    retryButton = retry;
    cancelButton = cancel;
    return group;
}

}  // namespace game::view::overlay::general
