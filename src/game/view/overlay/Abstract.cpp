/*
 * Runs an overlay through create, show, hide and destroy. Creation stacks the click area, the
 * background and the view from bottom to top, with onCreate run before the background is built so
 * that it can choose the image. Show and hide each come in two phases: "will" calls the before
 * hook, and the other phase calls the on hook. The background fades in after onShow but starts
 * fading out in the "will" phase of hide, and one transition handle is shared by both fades.
 */
#include "game/view/overlay/Abstract.h"
#include "core/AssetLoader.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "core/helper/tutorialHelper.h"
#include "game/view/overlay/ScreenCapture.h"
#include "platform/display/Display.h"
#include "platform/display/Image.h"
#include "platform/runtime/Runtime.h"

namespace game::view::overlay {

Abstract::Abstract() : view(std::make_shared<platform::Group>()) {
    insert(view);
    // The member is read when the function is called, so it gives the current close button, not
    // the null one of construction time.
    extendTutorialData({{"closeButton", [this] { return core::helper::tutorialHelper::TutorialMember(closeButton); }}});
}

void Abstract::create(const OverlayEvent& given) {
    // Works on a copy, because onCreate may change the event and the caller's is const.
    OverlayEvent event = given;
    const auto& display = platform::Display::current();

    clickArea = platform::Rect::create(display.contentWidth(), display.contentHeight());
    clickArea->setFillColor(0, 0, 0, 1);
    clickArea->alpha = 0.01;
    insert(1, clickArea);
    touchHandler = std::make_unique<core::TouchHandler>(clickArea);
    touchHandler->addTouchListener("onTap", [this](const core::TouchEvent& e) { return onTap(e); });
    // Touches other than taps are reported as handled too, so they stop here.
    touchHandler->addTouchListener("default", [](const core::TouchEvent&) { return true; });
    tapListener = clickArea->addEventListener("tap", [this](const platform::DisplayEvent& e) { return tap(e); });

    onCreate(event);

    // A background left from an earlier create goes away together with its running fade before a
    // new one is built.
    if (backgroundTransition) platform::Runtime::current().transitions().cancel(backgroundTransition);
    backgroundTransition = {};
    if (background) background->removeSelf();
    background = nullptr;
    buildBackground();

    // Comes after the background, whose position and width place the button by default.
    if (options.closeButton) createCloseButton();
    view->toFront();
}

void Abstract::buildBackground() {
    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    if (backgroundImage && *backgroundImage == CAPTURE_SCREEN) {
        // The screen is captured and blurred, then the blurred object is captured again. The
        // second picture holds the finished blur, so the filtered first one can be removed. This
        // needs the overlay to be owned by a shared pointer already.
        auto first = ScreenCapture::captureScreen({shared_from_this()});
        first->setFilter(platform::Filter{"blur.gaussian",
                                          {{"horizontal.blurSize", float(BLUR_SIZE)},
                                           {"horizontal.sigma", float(BLUR_SIGMA)},
                                           {"vertical.blurSize", float(BLUR_SIZE)},
                                           {"vertical.sigma", float(BLUR_SIGMA)}}});
        insert(1, first);
        background = ScreenCapture::captureObject(first);
        first->removeSelf();
    } else if (backgroundImage) {
        background = core::AssetLoader::instance().newImageRect(*backgroundImage, w, h);
    } else {
        auto rect = platform::Rect::create(w, h);
        // The dimming sits in the fill and the fade in the object's alpha, so a fade to 1 ends at
        // backgroundAlpha, 0.7 by default.
        rect->setFillColor(0, 0, 0, float(options.backgroundAlpha));
        background = rect;
    }
    background->x = 0;
    background->y = 0;
    background->alpha = 0;
    // Above the click area, below the view.
    insert(clickArea ? 2 : 1, background);
}

void Abstract::onCreate(OverlayEvent& event) {
    // Makes sure params is an object, so that find below and in overrides can be used on it.
    if (!event.params.is_object()) event.params = nlohmann::json::object();
    auto it = event.params.find("backgroundImage");
    if (it != event.params.end() && it->is_string()) backgroundImage = it->get<std::string>();
    else backgroundImage.reset();
}

Abstract::CloseButtonParams Abstract::getCloseButtonParams() { return {"close_overlay", background}; }

void Abstract::createCloseButton() {
    auto params = getCloseButtonParams();
    // Any earlier button is removed first, so a repeated call leaves a single one.
    removeCloseButton();
    closeButton = element::button::Icon::create({.icon = params.icon, .onPress = [this] { closeOverlay(); }});
    const double ox = params.object ? params.object->x : 0, oy = params.object ? params.object->y : 0;
    const double ow = params.object ? params.object->contentWidth() : platform::Display::current().contentWidth();
    // Aligns the button to the object's top right corner, or to the screen's when there is no
    // object. With the object at x 100 and 600 wide and a button 50 wide, x is 100 + 600 - 50 - 5
    // = 645.
    closeButton->x = ox + ow - closeButton->contentWidth() - CLOSE_BUTTON_INSET;
    closeButton->y = oy + CLOSE_BUTTON_INSET;
    closeButton->setBorder(CLOSE_BUTTON_BORDER);
    view->insert(closeButton);
}

void Abstract::removeCloseButton() {
    if (closeButton) closeButton->removeSelf();
    closeButton = nullptr;
}

void Abstract::show(const OverlayEvent& event) {
    if (event.phase == "will") {
        beforeShow(event);
        return;
    }
    onShow(event);
    if (!background) return;
    // A numeric "backgroundShow" in the params replaces the default time; zero or less shows the
    // background at once without a transition.
    double time = DEFAULT_BACKGROUND_SHOW_MS;
    if (event.params.is_object())
        if (auto it = event.params.find("backgroundShow"); it != event.params.end() && it->is_number())
            time = it->get<double>();
    if (time <= 0) {
        background->alpha = 1;
        return;
    }
    platform::TransitionParams p;
    p.properties = {{"alpha", 1}};
    p.time = time;
    backgroundTransition = platform::Runtime::current().transitions().to(background, p);
}

void Abstract::hide(const OverlayEvent& event) {
    if (event.phase == "will") {
        beforeHide(event);
        removeCloseButton();
        if (background) {
            auto& transitions = platform::Runtime::current().transitions();
            // A fade-in may still be running and would work against the fade-out on the same
            // alpha.
            if (backgroundTransition) transitions.cancel(backgroundTransition);
            const double w = background->width(), h = background->height();
            std::weak_ptr<platform::DisplayObject> weak = background;
            platform::TransitionParams p;
            // While it fades, the background grows to 100 times its size and moves back by 50
            // times its size to spread both ways: from x 0 with width 1000, x ends at -50000.
            p.properties = {{"alpha", 0},
                            {"xScale", 100},
                            {"yScale", 100},
                            {"x", background->x - 50 * w},
                            {"y", background->y - 50 * h}};
            p.time = BACKGROUND_HIDE_MS;
            p.onComplete = [weak] {
                if (auto b = weak.lock()) b->removeSelf();
            };
            backgroundTransition = transitions.to(background, p);
        }
        return;
    }
    onHide(event, [] {});
}

void Abstract::destroy(const OverlayEvent& event) {
    // The listener and the touch handler are released while the click area still exists. A call
    // without a click area skips this but still runs onDestroy.
    if (clickArea) {
        if (tapListener) clickArea->removeEventListener(tapListener);
        touchHandler.reset();
        clickArea->removeSelf();
        clickArea = nullptr;
    }
    onDestroy(event);
}

bool Abstract::onTap(const core::TouchEvent&) {
    if (options.closeOnTapEmpty) closeOverlay();
    return true;
}

void Abstract::closeOverlay() {
    // Without an application or view manager the hide is skipped, but options.close still runs.
    if (auto app = core::gameApplication(); app && app->view) app->view->hideOverlay();
    if (options.close) options.close();
}

bool Abstract::tap(const platform::DisplayEvent&) { return true; }

}  // namespace game::view::overlay
