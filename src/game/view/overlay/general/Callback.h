#pragma once
// Callbacks travel to the general dialogs inside their JSON params: a callback is registered here
// and the params carry its handle (a number); the dialog takes it out when it runs or is destroyed.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::view::overlay::general {

// The handle to put into the params for `callback`.
nlohmann::json callbackParam(std::function<void()> callback);
// The callback of the handle under `key` of `params`; empty when there is none. The entry stays
// registered until releaseCallbacks.
std::function<void()> callbackOf(const nlohmann::json& params, const std::string& key);
// Forgets the callbacks of the handles under these keys.
void releaseCallbacks(const nlohmann::json& params, std::initializer_list<const char*> keys);

// Hides the game's top overlay and runs `afterHide` (when set) once the overlay has been destroyed.
void hideThen(std::function<void()> afterHide);

}  // namespace game::view::overlay::general
