/*
 * Asks a yes/no question whose two buttons share one handler factory, answer. A press looks up the
 * callback, hides the dialog and, once that is done, frees both handles and runs the callback.
 */
#include "game/view/overlay/general/Question.h"

#include "core/ClassRegistry.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"
#include "game/view/overlay/general/Message.h"

namespace game::view::overlay::general {

ORV_REGISTER_CLASS("game.view.overlay.general.Question", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Question>(); });

namespace {

// The handler keeps key as a bare pointer, so it must outlive the button; the string literals
// passed below do. The params are copied, so the handler does not need the dialog.
std::function<void()> answer(const nlohmann::json& kept, const char* key) {
    return [kept, key] {
        auto callback = callbackOf(kept, key);
        hideThen([callback, kept] {
            // Both handles go, whichever button was pressed, as the other answer is no longer
            // needed. The callback still runs after this because the closure holds its own copy.
            releaseCallbacks(kept, {"onYes", "onNo"});
            if (callback) callback();
        });
    };
}
}  // namespace

Question::Question() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

bool Question::hasHeader() { return hasTitle(params); }

std::optional<std::string> Question::getTitle(const nlohmann::json& p) { return textParam(p, "title"); }

std::shared_ptr<platform::Group> Question::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth, ch = options.contentHeight;
    group->insert(messageText(params, cw, ch));
    auto yes = element::button::Text::create({.text = model::translate("general", "yes"), .onPress = answer(params, "onYes")});
    auto no = element::button::Text::create(
        {.color = "red", .text = model::translate("general", "no"), .onPress = answer(params, "onNo")});
    yes->x = cw / 2 + 20;
    yes->y = ch - yes->contentHeight();
    // The edges lie 20 from the middle: in 500 of width, a no button 150 wide runs from 80 to 230
    // and yes starts at 270.
    no->x = cw / 2 - no->contentWidth() - 20;
    no->y = ch - no->contentHeight();
    group->insert(yes);
    group->insert(no);
    yesButton = yes;
    noButton = no;
    return group;
}

}  // namespace game::view::overlay::general
