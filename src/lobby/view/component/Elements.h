#pragma once
// The UI kit's elements as the lobby builds them: by module path, since the game layer that holds
// them links the lobby and not the other way round. Without the UI kit (the lobby's own tests)
// each comes as a plain stand-in of the same size and behaviour.
#include <functional>
#include <memory>
#include <string>

#include "core/widget/Button.h"
#include "core/widget/ProgressView.h"
#include "core/widget/Text.h"
#include "platform/display/DisplayObject.h"

namespace lobby::view::component {

// game.view.element.button.Text of size "middle" in `color` ("green", "red", "gold").
std::shared_ptr<core::widget::Button> textButton(const std::string& text, const std::string& color,
                                                 std::function<void()> onPress);
// A box of the UI kit ("game.view.element.box.RepeatBox", "game.view.element.box.OrangeBright").
platform::DisplayObjectPtr box(const std::string& className, double width, double height);
// game.view.element.LoadingBar (540 by 31).
core::widget::ProgressView loadingBar();
// The splash background (1367 by 768) through the asset loader, centred on the design area.
platform::DisplayObjectPtr splashBackground();
// A text of the text-style table.
std::shared_ptr<core::widget::Text> text(const std::string& value, const std::string& fontSize,
                                         const std::string& fontColor, std::optional<double> width = std::nullopt,
                                         const std::string& horizontalAlign = "center");

}  // namespace lobby::view::component
