/*
 * Prints the message to the debug output, shows it as text in a new group and starts its animation
 * at once, so the caller only has to place the group. The text is what moves, fades and is removed
 * at the end, not the group around it.
 */
#include "game/view/element/text/ErrorMessage.h"

#include "core/helper/debugHelper.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::text {

std::shared_ptr<ErrorMessage> ErrorMessage::create(const std::string& errorMessage) {
    auto m = platform::makeDisplayObject<ErrorMessage>();
    core::helper::debugHelper::print(errorMessage);
    m->text = core::widget::Text::create(errorMessage, {.fontSize = "text", .fontColor = "red", .borderColor = "black"});
    m->insert(m->text);
    // The completion callback holds the text weakly, so it does not keep it alive and does nothing
    // if it is already gone.
    std::weak_ptr<core::widget::Text> weak = m->text;
    platform::TransitionParams p;
    p.properties = {{"y", m->text->y - RISE}, {"alpha", END_ALPHA}};
    p.time = TIME_MS;
    p.transition = "inOutSine";
    p.onComplete = [weak] {
        if (auto t = weak.lock()) t->removeSelf();
    };
    platform::Runtime::current().transitions().to(m->text, p);
    return m;
}

}  // namespace game::view::element::text
