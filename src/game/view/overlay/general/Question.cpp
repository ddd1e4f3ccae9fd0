#include "game/view/overlay/general/Question.h"

#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"

namespace game::view::overlay::general {

ORV_REGISTER_CLASS("game.view.overlay.general.Question", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Question>(); });

namespace {
std::string textParam(const nlohmann::json& params, const char* key) {
    if (!params.is_object()) return "";
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

std::function<void()> answer(const nlohmann::json& kept, const char* key) {
    return [kept, key] {
        auto callback = callbackOf(kept, key);
        hideThen([callback, kept] {
            releaseCallbacks(kept, {"onYes", "onNo"});
            if (callback) callback();
        });
    };
}
}  // namespace

Question::Question() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

bool Question::hasHeader() { return params.is_object() && params.contains("title") && !params["title"].is_null(); }

std::optional<std::string> Question::getTitle(const nlohmann::json& p) { return textParam(p, "title"); }

std::shared_ptr<platform::Group> Question::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth, ch = options.contentHeight;
    group->insert(core::widget::Text::create(textParam(params, "text"), {.width = cw,
                                                                         .height = ch - 80,
                                                                         .multiline = true,
                                                                         .fontSize = "header3",
                                                                         .fontColor = "darkGrey",
                                                                         .verticalAlign = "center",
                                                                         .horizontalAlign = "center"}));
    auto yes = element::button::Text::create({.text = model::translate("general", "yes"), .onPress = answer(params, "onYes")});
    auto no = element::button::Text::create(
        {.color = "red", .text = model::translate("general", "no"), .onPress = answer(params, "onNo")});
    yes->x = cw / 2 + 20;
    yes->y = ch - yes->contentHeight();
    no->x = cw / 2 - no->contentWidth() - 20;
    no->y = ch - no->contentHeight();
    group->insert(yes);
    group->insert(no);
    yesButton = yes;
    noButton = no;
    return group;
}

}  // namespace game::view::overlay::general
