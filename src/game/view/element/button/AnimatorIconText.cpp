// The icon button with a label as animator layouts place it: "class"
// "game.view.element.button.IconText" with the arguments (onPress, buttonText, buttonIcon[, sheet]);
// the sheet is "settings" when not given, and a missing icon leaves the bare frame.
#include <any>
#include <functional>

#include "core/ClassRegistry.h"
#include "core/animator/Catalogue.h"
#include "game/view/element/button/IconText.h"

namespace game::view::element::button {

namespace {

using core::animator::ClassArguments;

constexpr double LABEL_WIDTH = 190;
constexpr double LABEL_OFFSET = 10;

std::shared_ptr<platform::DisplayObject> fromArguments(const ClassArguments& args) {
    std::function<void()> onPress;
    if (!args.empty())
        if (const auto* f = std::any_cast<std::function<void()>>(&args[0])) onPress = *f;
    IconTextOptions o;
    if (args.size() > 1)
        if (auto text = core::animator::toText(args[1])) o.text = IconTextLabel{.content = *text, .width = LABEL_WIDTH, .offsetX = LABEL_OFFSET};
    if (args.size() > 2)
        if (auto icon = core::animator::toText(args[2]); icon && !icon->empty()) o.icon = *icon;
    std::string sheet = "settings";
    if (args.size() > 3)
        if (auto s = core::animator::toText(args[3]); s && !s->empty()) sheet = *s;
    return IconText::create(sheet, std::move(onPress), "png", std::move(o));
}

ORV_REGISTER_CLASS("game.view.element.button.IconText", platform::DisplayObject,
                   [](const ClassArguments& args) { return fromArguments(args); });

}  // namespace

}  // namespace game::view::element::button
