/*
 * Reads dialog texts out of JSON params and builds the message body from them; absent values
 * become empty text instead of an exception.
 */
#include "game/view/overlay/general/Message.h"

#include "core/widget/Text.h"

namespace game::view::overlay::general {

namespace {
// Room below the message for the dialog's buttons.
constexpr double BUTTON_ROW_HEIGHT = 80;
}  // namespace

std::string textParam(const nlohmann::json& params, const char* key) {
    if (!params.is_object()) return "";
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) return "";
    // Strings are returned without quotes, while dump turns 5 into "5" and true into "true".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool hasTitle(const nlohmann::json& params) {
    // The contains check must come first, because [] on a const object requires the key to exist.
    // An empty string still counts as a title.
    return params.is_object() && params.contains("title") && !params["title"].is_null();
}

platform::DisplayObjectPtr messageText(const nlohmann::json& params, double contentWidth, double contentHeight) {
    // The text is centred in the part above the button row, not in the whole content: a height of
    // 200 leaves it 120.
    return core::widget::Text::create(textParam(params, "text"), {.width = contentWidth,
                                                                  .height = contentHeight - BUTTON_ROW_HEIGHT,
                                                                  .multiline = true,
                                                                  .fontSize = "header3",
                                                                  .fontColor = "darkGrey",
                                                                  .verticalAlign = "center",
                                                                  .horizontalAlign = "center"});
}

}  // namespace game::view::overlay::general
