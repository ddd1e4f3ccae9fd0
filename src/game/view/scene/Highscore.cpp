/*
 * Builds the highscore screen and switches its error display on and off. The model found through
 * the application is handed to the table when the scene is created, and the table is finalized
 * again before the scene hides. An error adds a message and a retry button to the view; pressing
 * retry goes back to the scene's view controller, which asks for an update.
 */
#include "game/view/scene/Highscore.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/model/Translate.h"
#include "game/viewController/Highscore.h"
#include "platform/display/Display.h"

namespace game::view::scene {

ORV_REGISTER_CLASS("game.view.scene.Highscore", core::application::view::Scene, [] { return std::make_shared<Highscore>(); });

Highscore::Highscore()
    : AbstractWithBars(SCENE_NAME, {{"close", "city"}, {"title", model::translate("highscore", "title")}}) {
    hasController = true;
    backgroundLayer.addViewElementFactoryData({"game.view.element.FullScreenImage", {{"imageName", BACKGROUND}, {"effectName", "Default"}}});
}

void Highscore::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    auto application = app();
    auto highscore = application ? application->getModel<model::Highscore>("highscore") : nullptr;
    // Without an application the model is null and the table is created with that null.
    table = component::highscore::Table::create(highscore);
    view()->insert(table);
}

void Highscore::beforeHide(const platform::SceneEvent& event) {
    if (table) table->finalize();
    AbstractWithBars::beforeHide(event);
}

// Clears the former message and button first, so repeated failures don't pile up. No code at all
// means a connection error; an empty code gives the general highscore error without brackets, and
// a code such as "12" adds " (12)" to it.
void Highscore::showError(const std::optional<std::string>& code) {
    hideError();
    std::string text = code ? model::translate("highscore", "error") : model::translate("general", "connectionError");
    if (code && !code->empty()) text += " (" + *code + ")";
    const auto& display = platform::Display::current();
    constexpr double WIDTH = 700, HEIGHT = 80;
    errorText = core::widget::Text::create(text, {.width = WIDTH,
                                                 .height = HEIGHT,
                                                 .multiline = true,
                                                 .fontSize = "header3",
                                                 .fontColor = "red",
                                                 .verticalAlign = "center",
                                                 .horizontalAlign = "center"});
    // Message and button sit around the screen's middle: with a content height of 768 the 80 high
    // text starts at 384 - 80 - 10 = 294 and the button at 394.
    errorText->x = (display.contentWidth() - WIDTH) / 2;
    errorText->y = display.contentHeight() / 2 - HEIGHT - 10;
    view()->insert(errorText);
    // The scene owns the button, so a shared pointer in the button's handler would form an
    // ownership cycle. The weak one also turns a late press into a no-op.
    std::weak_ptr<platform::Scene> weak = weak_from_this();
    retryButton = element::button::Text::create({.text = model::translate("general", "retry"), .onPress = [weak] {
        auto self = std::static_pointer_cast<Highscore>(weak.lock());
        if (!self) return;
        if (auto vc = std::dynamic_pointer_cast<viewController::Highscore>(self->controller())) vc->update();
    }});
    retryButton->x = (display.contentWidth() - retryButton->contentWidth()) / 2;
    retryButton->y = display.contentHeight() / 2 + 10;
    view()->insert(retryButton);
}

// Dropping both pointers makes a second call harmless and lets getErrorText report "" again.
void Highscore::hideError() {
    if (errorText) errorText->removeSelf();
    if (retryButton) retryButton->removeSelf();
    errorText.reset();
    retryButton.reset();
}

}  // namespace game::view::scene
