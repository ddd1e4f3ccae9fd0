#pragma once
// The controllers that refresh their area after a long suspend: reloadData sends the area's read
// method and calls back only after a successful answer. A refusal or a transport failure shows the
// error dialog, whose retry sends the read again and whose cancel leaves for the lobby, so that the
// resume never waits for ever.
#include "core/application/Controller.h"
#include "game/controller/ErrorDialog.h"
#include "game/controller/ServerCall.h"
#include "game/model/Translate.h"

namespace game::controller {

class Reloadable : public core::application::Controller {
public:
    using core::application::Controller::Controller;
    bool hasReloadData() const override { return true; }
};

// The call options of a reload with the error dialog's retry on failure.
template <class C>
ServerCall<C> reloadRetry(core::application::Controller::Callback callback, ServerCall<C> call) {
    auto fail = [callback](C& self, const char* key) {
        std::weak_ptr<C> weak = std::static_pointer_cast<C>(self.shared_from_this());
        showErrorDialog(
            model::translate("general", key),
            [weak, callback] {
                if (auto s = weak.lock()) s->reloadData(callback);
            },
            restartLobby);
    };
    call.onError = [fail](C& self, const nlohmann::json& response) {
        core::helper::debug::print("reload refused: " + firstErrorCode(response));
        fail(self, "error");
    };
    call.onConnectionError = [fail](C& self) { fail(self, "connectionError"); };
    return call;
}

}  // namespace game::controller
