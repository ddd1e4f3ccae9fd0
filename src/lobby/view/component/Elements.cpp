/*
 * Builds the lobby's interface elements, preferring the real ones and drawing simple shapes where
 * those cannot be had. The button, box and loading bar are asked for by name in the class
 * registry, and the splash picture comes from the asset loader. Callers get the same return type
 * either way and place the element themselves, except for the splash, which comes already centred.
 */
#include "lobby/view/component/Elements.h"

#include "core/AssetLoader.h"
#include "core/ClassRegistry.h"
#include "platform/display/Display.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"

namespace lobby::view::component {
namespace {
constexpr const char* TEXT_BUTTON = "game.view.element.button.Text";
constexpr const char* LOADING_BAR = "game.view.element.LoadingBar";
constexpr double BUTTON_WIDTH = 240, BUTTON_HEIGHT = 70;
constexpr double BAR_WIDTH = 540, BAR_HEIGHT = 31;
}  // namespace

std::shared_ptr<core::widget::Text> text(const std::string& value, const std::string& fontSize,
                                         const std::string& fontColor, std::optional<double> width,
                                         const std::string& horizontalAlign) {
    core::widget::TextOptions options;
    options.fontSize = fontSize;
    options.fontColor = fontColor;
    options.width = width;
    options.horizontalAlign = horizontalAlign;
    // multiline is set only along with a width, which gives the text an edge to wrap at.
    if (width) options.multiline = true;
    return core::widget::Text::create(value, options);
}

std::shared_ptr<core::widget::Button> textButton(const std::string& label, const std::string& color,
                                                 std::function<void()> onPress) {
    auto& registry = core::ClassRegistry::instance();
    // The argument types asked about here must match those passed to build, hence the explicit
    // std::string and std::function there.
    if (registry.canBuild<platform::DisplayObject, std::string, std::string, std::function<void()>>(TEXT_BUTTON)) {
        auto built = registry.build<platform::DisplayObject>(TEXT_BUTTON, std::string(label), std::string(color),
                                                             std::function<void()>(std::move(onPress)));
        if (auto button = std::dynamic_pointer_cast<core::widget::Button>(built)) return button;
    }
    auto button = core::widget::Button::create(std::move(onPress));
    auto frame = platform::Rect::create(BUTTON_WIDTH, BUTTON_HEIGHT, 10);
    // Any name other than "red" or "gold" gets the green fill, so an unknown colour still gives a
    // visible button.
    if (color == "red") frame->setFillColor(0.65f, 0.16f, 0.12f, 1);
    else if (color == "gold") frame->setFillColor(0.75f, 0.58f, 0.18f, 1);
    else frame->setFillColor(0.22f, 0.52f, 0.20f, 1);
    button->insert(frame);
    // Spanning the full button width lets the default "center" alignment centre the label; its y
    // is 70 / 2 - 14 = 21.
    auto caption = text(label, "header3", "beige", BUTTON_WIDTH);
    caption->y = BUTTON_HEIGHT / 2 - 14;
    button->insert(caption);
    return button;
}

platform::DisplayObjectPtr box(const std::string& className, double width, double height) {
    auto& registry = core::ClassRegistry::instance();
    if (registry.canBuild<platform::DisplayObject, nlohmann::json>(className))
        return registry.build<platform::DisplayObject>(className, nlohmann::json{{"width", width}, {"height", height}});
    auto plain = platform::Rect::create(width, height, 12);
    plain->setFillColor(0.93f, 0.86f, 0.70f, 1);
    return plain;
}

core::widget::ProgressView loadingBar() {
    auto& registry = core::ClassRegistry::instance();
    // The registry hands back a pointer, from which the view is copied; a null one falls through
    // to the drawn bar.
    if (registry.canBuild<core::widget::ProgressView>(LOADING_BAR))
        if (auto built = registry.build<core::widget::ProgressView>(LOADING_BAR)) return *built;
    auto group = platform::Group::create();
    auto track = platform::Rect::create(BAR_WIDTH, BAR_HEIGHT);
    track->setFillColor(0.2f, 0.2f, 0.2f, 1);
    group->insert(track);
    auto fill = platform::Rect::create(1, BAR_HEIGHT);
    fill->setFillColor(0.85f, 0.65f, 0.2f, 1);
    fill->isVisible = false;
    group->insert(fill);
    // The update function holds the fill weakly, so it does not keep a discarded bar alive, and
    // progress that arrives late is ignored.
    std::weak_ptr<platform::Rect> weak = fill;
    return {group, [weak](double current, double total) {
                auto f = weak.lock();
                if (!f) return;
                // 25 of 100 gives 0.25 * 540 = 135. A current above the total stops at 540, and a
                // total of 0 gives 0 without dividing. Widths below 1 hide the fill instead of
                // resizing it.
                const double w = total > 0 ? std::min(1.0, current / total) * BAR_WIDTH : 0;
                f->isVisible = w >= 1;
                if (w >= 1) f->setSize(w, BAR_HEIGHT);
            }};
}

platform::DisplayObjectPtr splashBackground() {
    constexpr double W = 1367, H = 768;
    const auto& display = platform::Display::current();
    auto image = core::AssetLoader::instance().newImageRect("game/assets/img/ui/splash/background.jpg", W, H);
    if (!image) {
        auto plain = platform::Rect::create(W, H);
        plain->setFillColor(0.12f, 0.16f, 0.24f, 1);
        // The offset may be negative: a content width of 1280 gives (1280 - 1367) / 2 = -43.5, so
        // the background overhangs both sides equally.
        plain->x = (display.contentWidth() - W) / 2;
        plain->y = (display.contentHeight() - H) / 2;
        return plain;
    }
    image->x = (display.contentWidth() - W) / 2;
    image->y = (display.contentHeight() - H) / 2;
    return image;
}

}  // namespace lobby::view::component
