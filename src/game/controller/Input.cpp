/*
 * Turns the release of the back or left key into one back action. init registers a key listener
 * and a destroy listener with the runtime, and stopListening removes both by their stored ids.
 * onBack asks from the front of the screen to the rear: tutorial step, overlay, the scene's own
 * button, and last the name of the scene; the first that applies ends the search.
 */
#include "game/controller/Input.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "game/controller/Tutorial.h"
#include "game/model/Translate.h"
#include "game/view/component/tutorial/TutorialOverlay.h"
#include "game/view/overlay/Abstract.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/scene/Abstract.h"
#include "platform/runtime/Runtime.h"

namespace game::controller {

ORV_REGISTER_CLASS("game.controller.Input", core::application::Controller,
                   [](core::application::ModelTablePtr models) { return std::make_shared<Input>(std::move(models)); });

Input::Input(core::application::ModelTablePtr models) : Controller(std::move(models)) {}

Input::~Input() { stopListening(); }

void Input::stopListening() {
    // The destructor may run after the runtime has gone. An id of 0 means no listener, so a second
    // call does nothing.
    if (!platform::Runtime::exists()) return;
    auto& events = platform::Runtime::current().events();
    if (keyListener_) events.removeEventListener(keyListener_);
    if (destroyListener_) events.removeEventListener(destroyListener_);
    keyListener_ = destroyListener_ = 0;
}

void Input::init(Callback callback) {
    // A second init would otherwise overwrite the ids of the first pair, which could then no
    // longer be removed.
    stopListening();
    auto& events = platform::Runtime::current().events();
    // The dispatcher keeps the handlers, so they must not own the controller. The weak pointer is
    // only usable once a shared_ptr owns this object, which rules out calling init from the
    // constructor.
    std::weak_ptr<Controller> weak = weak_from_this();
    keyListener_ = events.addEventListener(platform::event::KEY, [weak](const platform::Event& e) {
        auto self = std::static_pointer_cast<Input>(weak.lock());
        return self && self->key(e);
    });
    destroyListener_ = events.addEventListener(core::Application::DESTROY_EVENT, [weak](const platform::Event& e) {
        auto self = std::static_pointer_cast<Input>(weak.lock());
        // The destruction of another application, such as the lobby, leaves the listeners in
        // place.
        if (self && e.data.value("application", std::string()) == "game") self->stopListening();
        return false;
    });
    if (callback) callback();
}

bool Input::key(const platform::Event& event) {
    const std::string keyName = event.data.value("keyName", std::string());
    const std::string phase = event.data.value("phase", std::string());
    if (keyName == "volumeup" || keyName == "volumedown") return false;
    // The press is consumed but does nothing; the action waits for the release. Releases of keys
    // other than back and left return false.
    if (phase == "down") return true;
    if (phase == "up" && (keyName == "back" || keyName == "left")) return onBack();
    return false;
}

// A tutorial step whose isClickBlocking is unset counts as blocking.
bool Input::onBack() {
    auto app = core::gameApplication();
    if (!app || !app->view) return true;
    // A tutorial step that blocks touches stands on the screen under it: the back key leaves both
    // as they are, as a tap beside the step would.
    if (auto tutorial = app->getController<Tutorial>("tutorial"))
        if (auto step = tutorial->getCurrentStepObj(); step && !step->isRemoved() && step->getOptions().isClickBlocking.value_or(true))
            return true;
    // Any overlay ends the action here, even one that closes neither by button nor by tap, so the
    // key does not reach the scene beneath it.
    if (auto top = app->view->getCurrentOverlay()) {
        if (auto overlay = std::dynamic_pointer_cast<view::overlay::Abstract>(top)) {
            if (overlay->options.closeButton) {
                app->view->hideOverlay();
            } else if (overlay->options.closeOnTapEmpty) {
                // The made-up single tap goes through the overlay's own tap handler, so it closes
                // the same way as under a finger.
                platform::DisplayEvent tap;
                tap.name = "tap";
                tap.numTaps = 1;
                tap.target = overlay->getClickArea();
                overlay->tap(tap);
            }
        }
        return true;
    }
    auto scene = std::dynamic_pointer_cast<view::scene::Abstract>(app->view->getCurrentScene());
    // A scene still loading swallows the key. A true result from pressBackKeyButton means that the
    // scene had a button for it, and the names below no longer matter.
    if (!scene || !scene->isLoaded || scene->pressBackKeyButton()) return true;
    const std::string name = app->view->getCurrentSceneName().value_or("");
    if (name == "game.city") {
        core::application::layer::OverlayOptions question;
        question.params = {{"text", model::translate("general", "exitQuestion")},
                           {"onYes", view::overlay::general::callbackParam([] { core::helper::exitApp(); })}};
        app->view->showOverlay("general.Question", std::move(question));
    } else if (name == "game.combat") {
        scene->surrender();
    }
    return true;
}

}  // namespace game::controller
