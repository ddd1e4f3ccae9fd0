#pragma once
// Callbacks travel to the general dialogs inside their JSON params: a callback is registered here
// and the params carry its handle (a number); the dialog takes it out when it runs or is destroyed.
#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::view::overlay::general {

namespace detail {
nlohmann::json registerHandle(std::any callback);
const std::any* findHandle(const nlohmann::json& params, const std::string& key);
}  // namespace detail

// The handle to put into the params for `callback`.
nlohmann::json callbackParam(std::function<void()> callback);

// The same for a callback of another signature (F is a std::function); empty when the handle
// holds none of that type.
template <class F>
nlohmann::json typedCallbackParam(F callback) {
    if (!callback) return nullptr;
    return detail::registerHandle(std::any(std::move(callback)));
}
template <class F>
F typedCallbackOf(const nlohmann::json& params, const std::string& key) {
    const std::any* held = detail::findHandle(params, key);
    const F* f = held ? std::any_cast<F>(held) : nullptr;
    return f ? *f : F();
}

// The callback of the handle under `key` of `params`; empty when there is none. The entry stays
// registered until releaseCallbacks.
std::function<void()> callbackOf(const nlohmann::json& params, const std::string& key);
// Forgets the callbacks of the handles under these keys.
void releaseCallbacks(const nlohmann::json& params, std::initializer_list<const char*> keys);

// Hides the game's top overlay and runs `afterHide` (when set) once the overlay has been destroyed.
void hideThen(std::function<void()> afterHide);

}  // namespace game::view::overlay::general
