/*
 * Keeps callbacks in one map for the whole program, keyed by a number, so that JSON params can
 * refer to them. An entry lives from registerHandle until releaseCallbacks erases it, and looking
 * it up does not remove it. The map and the counter have no lock, so callers must stay on one
 * thread.
 */
#include "game/view/overlay/general/Callback.h"

#include <map>

#include "core/Application.h"
#include "core/application/view/Manager.h"

namespace game::view::overlay::general {
namespace {
constexpr const char* HANDLE_KEY = "callbackHandle";

std::map<std::int64_t, std::any>& registry() {
    // Built on first use, so it does not depend on the order in which static objects are set up.
    static std::map<std::int64_t, std::any> callbacks;
    return callbacks;
}
// Starts at 1, which leaves 0 to mean "no handle": finding or erasing 0 matches nothing.
std::int64_t nextHandle = 1;

// For params {"onYes": {"callbackHandle": 7}} and key "onYes" this gives 7; a missing key or a
// value of another shape gives 0.
std::int64_t handleOf(const nlohmann::json& params, const std::string& key) {
    if (!params.is_object()) return 0;
    auto it = params.find(key);
    if (it == params.end() || !it->is_object()) return 0;
    auto h = it->find(HANDLE_KEY);
    return h != it->end() && h->is_number_integer() ? h->get<std::int64_t>() : 0;
}
}  // namespace

namespace detail {
nlohmann::json registerHandle(std::any callback) {
    const std::int64_t handle = nextHandle++;
    registry()[handle] = std::move(callback);
    return {{HANDLE_KEY, handle}};
}

// The pointer leads into the map: adding entries leaves it valid, releasing this one does not.
const std::any* findHandle(const nlohmann::json& params, const std::string& key) {
    auto it = registry().find(handleOf(params, key));
    return it == registry().end() ? nullptr : &it->second;
}
}  // namespace detail

nlohmann::json callbackParam(std::function<void()> callback) { return typedCallbackParam(std::move(callback)); }

std::function<void()> callbackOf(const nlohmann::json& params, const std::string& key) {
    return typedCallbackOf<std::function<void()>>(params, key);
}

void releaseCallbacks(const nlohmann::json& params, std::initializer_list<const char*> keys) {
    for (const char* key : keys) registry().erase(handleOf(params, key));
}

void hideThen(std::function<void()> afterHide) {
    auto app = core::gameApplication();
    // Without an application or a view, afterHide is dropped and not run.
    if (!app || !app->view) return;
    core::application::layer::OverlayOptions options;
    options.onComplete = std::move(afterHide);
    app->view->hideOverlay(std::move(options));
}

}  // namespace game::view::overlay::general
