#pragma once
// What the general dialogs share: their texts taken from the params, and the message body.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObject.h"

namespace game::view::overlay::general {

// The text under `key` of the params; "" when absent or null, other values as their JSON text.
std::string textParam(const nlohmann::json& params, const char* key);
// True when the params carry a title (the dialog then has a header).
bool hasTitle(const nlohmann::json& params);
// The message (`text` of the params) centred in the content area above the buttons.
platform::DisplayObjectPtr messageText(const nlohmann::json& params, double contentWidth, double contentHeight);

}  // namespace game::view::overlay::general
