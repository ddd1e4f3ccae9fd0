#include "game/view/overlay/general/Error.h"

#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "game/model/Translate.h"
#include "game/view/element/button/Text.h"

namespace game::view::overlay::general {

ORV_REGISTER_CLASS("game.view.overlay.general.Error", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Error>(); });

namespace {
std::string textParam(const nlohmann::json& params, const char* key) {
    if (!params.is_object()) return "";
    auto it = params.find(key);
    if (it == params.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

Error::Error() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

bool Error::hasHeader() { return params.is_object() && params.contains("title") && !params["title"].is_null(); }

std::optional<std::string> Error::getTitle(const nlohmann::json& p) { return textParam(p, "title"); }

std::shared_ptr<platform::Group> Error::createContent() {
    auto group = Popup::createContent();
    const double cw = options.contentWidth, ch = options.contentHeight;
    group->insert(core::widget::Text::create(textParam(params, "text"), {.width = cw,
                                                                         .height = ch - 80,
                                                                         .multiline = true,
                                                                         .fontSize = "header3",
                                                                         .fontColor = "darkGrey",
                                                                         .verticalAlign = "center",
                                                                         .horizontalAlign = "center"}));
    const nlohmann::json kept = params;
    auto retry = element::button::Text::create({.text = model::translate("general", "retry"), .onPress = [kept] {
        auto onRetry = callbackOf(kept, "onRetry");
        hideThen([onRetry, kept] {
            if (onRetry) onRetry();
            releaseCallbacks(kept, {"onRetry"});
        });
    }});
    auto cancel = element::button::Text::create({.color = "red", .text = model::translate("general", "cancel"),
                                                 .onPress = [kept] {
                                                     hideThen([kept] { releaseCallbacks(kept, {"onRetry"}); });
                                                 }});
    retry->x = cw / 2 - retry->contentWidth() - 20;
    retry->y = ch - retry->contentHeight() + 20;
    cancel->x = cw / 2 + 20;
    cancel->y = ch - cancel->contentHeight() + 20;
    group->insert(retry);
    group->insert(cancel);
    retryButton = retry;
    cancelButton = cancel;
    return group;
}

}  // namespace game::view::overlay::general
