// The text button as animator layouts place it: "class" "game.view.element.button.Text" with the
// arguments (onPress, buttonText) or one options table {onPress, buttonText or text, size, color}; layouts
// may call its "deactivate", "activate" and "setText".
#include <any>
#include <functional>

#include "core/ClassRegistry.h"
#include "core/animator/Catalogue.h"
#include "game/view/element/button/Text.h"

namespace game::view::element::button {

namespace {

using core::animator::ClassArguments;

// Gives an empty function unless the value holds exactly a std::function<void()>; any_cast does no
// conversion, so a bare lambda stored in the any is not picked up.
std::function<void()> callbackOf(const std::any& a) {
    if (const auto* f = std::any_cast<std::function<void()>>(&a)) return *f;
    return {};
}

// The type of the first argument picks the form: a BindingValues table, then anything toJson turns
// into an object, else positional arguments. So ("callback", "Play") style calls reach the last
// branch, with args[0] as onPress and args[1] as the text.
std::shared_ptr<platform::DisplayObject> fromArguments(const ClassArguments& args) {
    TextOptions o;
    if (!args.empty()) {
        if (const auto* t = std::any_cast<core::animator::BindingValues>(&args[0])) {
            auto get = [&](const char* k) { auto it = t->find(k); return it == t->end() ? std::any() : it->second; };
            o.onPress = callbackOf(get("onPress"));
            o.text = core::animator::toText(get("buttonText"));
            // "buttonText" wins; "text" is read only when the first gave nothing.
            if (!o.text) o.text = core::animator::toText(get("text"));
            o.size = core::animator::toText(get("size"));
            o.color = core::animator::toText(get("color"));
        } else if (auto j = core::animator::toJson(args[0]); j && j->is_object()) {
            // JSON cannot carry a callback, so onPress stays empty here. An absent key yields a
            // null JSON value, and value() is only valid on an object, hence the is_object check.
            o.text = core::animator::toText(std::any(j->value("buttonText", nlohmann::json())));
            o.size = core::animator::toText(std::any(j->value("size", nlohmann::json())));
            o.color = core::animator::toText(std::any(j->value("color", nlohmann::json())));
        } else {
            o.onPress = callbackOf(args[0]);
            if (args.size() > 1) o.text = core::animator::toText(args[1]);
        }
    }
    // Guarantees that the text is set, even with no arguments at all.
    if (!o.text) o.text = "";
    return Text::create(std::move(o));
}

ORV_REGISTER_CLASS("game.view.element.button.Text", platform::DisplayObject,
                   [](const ClassArguments& args) { return fromArguments(args); });

const core::animator::MethodRegistrar<Text> deactivate("deactivate", [](Text& b, const ClassArguments&) { b.deactivate(); });
const core::animator::MethodRegistrar<Text> activate("activate", [](Text& b, const ClassArguments&) { b.activate(); });
const core::animator::MethodRegistrar<Text> setText("setText", [](Text& b, const ClassArguments& a) {
    // Without an argument, or with one toText cannot convert, the old label stays.
    if (!a.empty())
        if (auto s = core::animator::toText(a[0])) b.setText(*s);
});

}  // namespace

}  // namespace game::view::element::button
