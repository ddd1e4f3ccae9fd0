/*
 * Stacks list items from top to bottom, each as a prefix and a text inserted into the group. The
 * running y and the count are kept between addItem calls, so items appear in the order they are
 * added and earlier ones are not moved. The class is also registered by name, so that a list can
 * be made from JSON options.
 */
#include "game/view/element/text/List.h"

#include "core/ClassRegistry.h"
#include "core/helper/colorHelper.h"
#include "core/widget/Text.h"
#include "platform/display/Shapes.h"

namespace game::view::element::text {

ORV_REGISTER_CLASS("game.view.element.text.List", platform::DisplayObject,
                   [](const nlohmann::json& options) { return List::create(ListOptions::fromJson(options)); });

// A missing field or one of the wrong type keeps its default, and a record that is not an object
// gives all defaults. The contains check has to come first, because reading a missing key from a
// const JSON object is undefined.
ListOptions ListOptions::fromJson(const nlohmann::json& r) {
    ListOptions o;
    if (!r.is_object()) return o;
    if (r.contains("type") && r["type"].is_string()) o.type = r["type"];
    if (r.contains("width") && r["width"].is_number()) o.width = r["width"].get<double>();
    if (r.contains("fontSize") && r["fontSize"].is_number()) o.fontSize = r["fontSize"];
    if (r.contains("fontColor") && r["fontColor"].is_string()) o.fontColor = r["fontColor"];
    if (r.contains("margin") && r["margin"].is_number()) o.margin = r["margin"];
    return o;
}

std::shared_ptr<List> List::create(ListOptions options) {
    auto l = platform::makeDisplayObject<List>();
    l->options = std::move(options);
    return l;
}

void List::addItem(const std::string& itemText) {
    // Counted before the prefix is made, so numbering starts at "1.".
    ++count;
    const std::string size = core::widget::Text::numberText(options.fontSize);
    // A sample letter gives the height of one line, so the prefix lines up with the first line of
    // an item that wraps.
    const double lineHeight = core::widget::Text::create("A", {.fontSize = size})->contentHeight();
    platform::DisplayObjectPtr prefix;
    if (options.type == "bullet") {
        auto square = platform::Rect::create(10, 10);
        const auto hex = core::helper::colorHelper::getColor(options.fontColor);
        // Reads two hex digits from position i as a value from 0 to 1: "ff8000" gives 1, about 0.5
        // and 0. The colour must therefore come without a leading sign, and std::stoi throws when
        // there is no hex digit to read.
        auto channel = [&hex](int i) { return std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0f; };
        square->setFillColor(channel(0), channel(2), channel(4), 1);
        square->x = 10;
        // Centres the 10-point square in the first line: a line height of 36 puts it 13 below the
        // item's top.
        square->y = runningY + (lineHeight - 10) / 2;
        prefix = square;
    } else {
        prefix = core::widget::Text::create(std::to_string(count) + ".", {.width = 30,
                                                                          .height = lineHeight,
                                                                          .y = runningY,
                                                                          .fontSize = size,
                                                                          .fontColor = options.fontColor,
                                                                          .verticalAlign = "center",
                                                                          .horizontalAlign = "center"});
    }
    insert(prefix);
    auto item = core::widget::Text::create(itemText, {.width = options.width,
                                                      .x = 30,
                                                      .y = runningY,
                                                      .multiline = true,
                                                      .fontSize = size,
                                                      .fontColor = options.fontColor});
    insert(item);
    // The next item starts below the whole wrapped text: a height of 72 with margin 10 moves it
    // down by 82.
    runningY += item->contentHeight() + options.margin;
}

}  // namespace game::view::element::text
