/*
 * Runs a toggle that switches a group of items in and out of editing. The items come from provider
 * functions kept in a table shared by all buttons, and the init params refer to one by its numeric
 * handle, since JSON cannot hold a function. create only builds the button and wires the press;
 * init must follow to set its state, position, mode and provider. A press then flips the mode,
 * redraws the frame and informs the items.
 */
#include "game/view/element/button/EditMode.h"

#include <map>

#include "core/ClassRegistry.h"
#include "platform/display/Display.h"

namespace game::view::element::button {

namespace {
// The table is created on first call, so it is ready even for code that registers during static
// initialisation.
std::map<std::uint64_t, EditMode::ItemProvider>& providers() {
    static std::map<std::uint64_t, EditMode::ItemProvider> p;
    return p;
}
// Handles count up from 1 and are not reused after unregistering, so a stale handle finds no
// provider rather than a newer one.
std::uint64_t nextHandle = 1;
}  // namespace

ORV_REGISTER_CLASS("game.view.element.button.EditMode", platform::DisplayObject, [] { return EditMode::create(); });

std::shared_ptr<EditMode> EditMode::create() {
    auto button = platform::makeDisplayObject<EditMode>();
    button->build();
    std::weak_ptr<DisplayObject> weak = button;
    // Held weakly because the button owns this callback; a strong pointer would keep it alive for
    // good.
    button->onPress = [weak] {
        if (auto self = std::static_pointer_cast<EditMode>(weak.lock())) self->setEditMode(!self->isInEditMode_);
    };
    return button;
}

EditMode::EditMode() : Abstract("icon", {}, "jpg") {}

std::uint64_t EditMode::registerItemProvider(ItemProvider provider) {
    const auto handle = nextHandle++;
    providers()[handle] = std::move(provider);
    return handle;
}

void EditMode::unregisterItemProvider(std::uint64_t handle) { providers().erase(handle); }

void EditMode::onStateChange(const std::string& state) {
    // Remembered so that setEditMode can redraw the same state under the other mode.
    currentState_ = state;
    Abstract::onStateChange(state);
}

void EditMode::init(const nlohmann::json& given) {
    setState("active");  // gives the button its size
    nlohmann::json params = given.is_object() ? given : nlohmann::json::object();
    const double contentHeight = platform::Display::exists() ? platform::Display::current().contentHeight() : 768;
    if (!params.contains("state")) params["state"] = "active";
    // Defaults use the size set by the state above: a button 80 wide lands at x = 80 / 2 + 120 =
    // 160.
    if (!params.contains("x")) params["x"] = width() / 2 + 120;
    if (!params.contains("y")) params["y"] = contentHeight - 56 - height() / 2;
    if (!params.contains("isInEditMode")) params["isInEditMode"] = false;
    const auto& items = params.find("getItems");
    // Only an unsigned JSON number counts as a handle; anything else means no items.
    getEditables_ = (items != params.end() && items->is_number_unsigned()) ? std::optional(items->get<std::uint64_t>())
                                                                            : std::nullopt;
    // Must be set before setState, as getImageName reads it to choose "check/" or "edit/". The
    // items are not told of this initial mode.
    isInEditMode_ = params["isInEditMode"].is_boolean() && params["isInEditMode"].get<bool>();
    setState(params["state"].is_string() ? params["state"].get<std::string>() : "active");
    x = params["x"].is_number() ? params["x"].get<double>() : 0;
    y = params["y"].is_number() ? params["y"].get<double>() : 0;
}

// Compares the present mode, including changes made by presses, and the provider handle. State and
// position play no part; a missing mode counts as false and a missing handle equals no provider.
bool EditMode::isEqual(const nlohmann::json& params) const {
    if (!params.is_object()) return false;
    const auto mode = params.find("isInEditMode");
    const bool givenMode = mode != params.end() && mode->is_boolean() && mode->get<bool>();
    const auto items = params.find("getItems");
    const std::optional<std::uint64_t> givenItems =
        (items != params.end() && items->is_number_unsigned()) ? std::optional(items->get<std::uint64_t>()) : std::nullopt;
    return givenMode == isInEditMode_ && givenItems == getEditables_;
}

std::vector<std::shared_ptr<Editable>> EditMode::items() const {
    if (!getEditables_) return {};
    auto it = providers().find(*getEditables_);
    // Covers both an unregistered handle and a provider registered as an empty function.
    if (it == providers().end() || !it->second) return {};
    return it->second();
}

void EditMode::setEditMode(bool isInEditMode) {
    isInEditMode_ = isInEditMode;
    const auto list = items();
    // The state is unchanged but its frame name is not: "edit/active" becomes "check/active".
    setState(currentState_);
    for (const auto& item : list)
        if (item) item->setEditable(isInEditMode);
}

}  // namespace game::view::element::button
