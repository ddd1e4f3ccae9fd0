#pragma once
// The device's back key ("back", and the left arrow key), acted on at the release of the key: the
// top overlay is hidden when it has a close button, else it gets a tap on its empty area when it
// closes on one; without an overlay the loaded scene presses its back arrow, else its close button,
// else the city asks whether to exit and the combat screen surrenders.
// Every key but the volume keys counts as handled. Listens from init until the game's
// "destroyApplication".
#include <memory>
#include <string>

#include "core/application/Controller.h"
#include "platform/runtime/Events.h"

namespace game::controller {

class Input : public core::application::Controller {
public:
    explicit Input(core::application::ModelTablePtr models);
    ~Input() override;

    void init(Callback callback) override;
    // Whether the key event ({keyName, phase}) is consumed.
    bool key(const platform::Event& event);
    // Performs the back action; the key is always consumed.
    bool onBack();

private:
    void stopListening();

    platform::EventDispatcher::ListenerId keyListener_ = 0;
    platform::EventDispatcher::ListenerId destroyListener_ = 0;
};

}  // namespace game::controller
