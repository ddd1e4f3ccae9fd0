/*
 * Registers the label class by name so that a layout can create it, and builds the label from a
 * text and a box sized to it. The registered factory turns the layout's numeric size into a named
 * font size and then calls the same create() that code can use directly.
 */
#include "game/view/component/city/label/CityLabel.h"

#include "core/ClassRegistry.h"
#include "core/animator/Binding.h"
#include "core/widget/Text.h"
#include "platform/display/Shapes.h"

namespace game::view::component::city::label {

namespace {
// The layout's arguments (text, fontSize): 40 is the title's size, any other the labels'.
const bool registered = [] {
    core::registerClass<platform::DisplayObject>(
        "game.view.component.city.label.CityLabel", [](const core::animator::ClassArguments& a) -> platform::DisplayObjectPtr {
            // Missing or unreadable arguments fall back to an empty text and size 26, which
            // selects "cityLabel".
            const std::string text = a.empty() ? "" : core::animator::toText(a[0]).value_or("");
            const double size = a.size() > 1 ? core::animator::toNumber(a[1]).value_or(26) : 26;
            return CityLabel::create(text, size >= 40 ? "cityTitle" : "cityLabel");
        });
    return true;
}();
}  // namespace

std::shared_ptr<CityLabel> CityLabel::create(const std::string& text, const std::string& fontSize) {
    (void)registered;
    auto label = platform::makeDisplayObject<CityLabel>();
    label->text_ = text;
    // An empty text is drawn as a space, while getText() still returns the empty string.
    auto t = core::widget::Text::create(text.empty() ? " " : text, {.multiline = false, .fontSize = fontSize, .fontColor = "beige"});
    // The box is 20 wider than the text, which starts at x = 10, leaving 10 on each side: a text
    // 80 wide gets a box of 100. The box is inserted first so that the text is drawn over it.
    auto box = platform::Rect::create(t->contentWidth() + 20, t->contentHeight(), 10);
    box->setFillColor(0.15f, 0.35f, 0.6f, 0.8f);
    label->insert(box);
    t->x = 10;
    label->insert(t);
    return label;
}

}  // namespace game::view::component::city::label
