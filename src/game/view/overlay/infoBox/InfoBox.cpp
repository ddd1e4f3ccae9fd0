/*
 * Shows a box in the middle of the display with an optional title and description, which may be
 * any JSON value. onCreate keeps a copy of the params, passes their close callback to the overlay
 * options and builds the widgets. onDestroy uses that same copy to release the callback handle.
 */
#include "game/view/overlay/infoBox/InfoBox.h"

#include "core/ClassRegistry.h"
#include "core/helper/debugHelper.h"
#include "core/widget/Text.h"
#include "game/view/element/box/OrangeBright.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"

namespace game::view::overlay::infoBox {

ORV_REGISTER_CLASS("game.view.overlay.infoBox.InfoBox", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<InfoBox>(); });

namespace {
// A text as it stands; a record or list as its pretty-printed lines.
std::string shown(const nlohmann::json& value) {
    // Strings are handled first because dump would put them in quotes.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_object() || value.is_array()) {
        std::string out;
        // The newline goes between lines only, so "a" and "b" become "a\nb" with none at the end.
        for (const auto& line : core::helper::debugHelper::formatTable(value)) out += (out.empty() ? "" : "\n") + line;
        return out;
    }
    // Null becomes empty text, which onCreate takes as nothing to show; a number such as 5 becomes
    // "5".
    return value.is_null() ? "" : value.dump();
}
}  // namespace

InfoBox::InfoBox() {
    options.closeButton = true;
    options.closeOnTapEmpty = true;
}

void InfoBox::onCreate(OverlayEvent& event) {
    Abstract::onCreate(event);
    params = event.params;
    // An existing options.close is replaced only if the params hold a callback of the right type.
    if (auto close = general::callbackOf(params, "close")) options.close = close;
    const auto& display = platform::Display::current();
    auto box = element::box::OrangeBright::create(element::box::BoxOptions{.width = BOX_WIDTH, .height = BOX_HEIGHT});
    box->x = (display.contentWidth() - BOX_WIDTH) / 2;
    box->y = (display.contentHeight() - BOX_HEIGHT) / 2;
    view->insert(box);
    infoBox = box;
    // value() throws unless params is a JSON object. A missing key gives null, hence an empty
    // title and no widget.
    const std::string title = shown(params.value("title", nlohmann::json()));
    if (!title.empty()) {
        // The texts are inserted into the view beside the box, not into the box, so its position
        // is added to theirs. The width of 700 leaves 50 at both sides, and the title takes up 10
        // to 40 from the top.
        auto t = core::widget::Text::create(title, {.width = BOX_WIDTH - 100,
                                                    .height = 30,
                                                    .x = box->x + 50,
                                                    .y = box->y + 10,
                                                    .fontSize = "header3",
                                                    .fontColor = "darkGrey",
                                                    .horizontalAlign = "center"});
        view->insert(t);
    }
    const std::string description = shown(params.value("description", nlohmann::json()));
    if (!description.empty()) {
        // Starts 50 below the top of the box and is 530 high, so it ends at 580 of 600.
        auto d = core::widget::Text::create(description, {.width = BOX_WIDTH - 100,
                                                          .height = BOX_HEIGHT - 70,
                                                          .x = box->x + 50,
                                                          .y = box->y + 50,
                                                          .multiline = true,
                                                          .fontSize = "text",
                                                          .fontColor = "darkGrey"});
        view->insert(d);
    }
}

void InfoBox::onDestroy(const OverlayEvent& event) {
    general::releaseCallbacks(params, {"close"});
    Abstract::onDestroy(event);
}

}  // namespace game::view::overlay::infoBox
