#pragma once
#include <nlohmann/json.hpp>

#include "platform/display/Group.h"

namespace lobby::view::scene {

// A full-screen background with the params' `message` centred on it.
void buildMessageScreen(platform::Group& view, const nlohmann::json& params);

}  // namespace lobby::view::scene
