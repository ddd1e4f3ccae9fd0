#pragma once
// Shown to a device without an account: the splash layout "splash/New" with its start and login
// buttons. Outside the closed beta the start creates a device account (with a default world) or
// leads to "dev" to create one; in the beta it opens the login overlay without a password. A
// refused account creation shows its first error code's text below the buttons and switches them
// on again.
#include <memory>

#include <nlohmann/json.hpp>

#include "core/animator/Animator.h"
#include "core/application/view/Scene.h"
#include "core/widget/Text.h"

namespace lobby::view::scene {

class New : public core::application::view::Scene {
public:
    static constexpr const char* LAYOUT = "game/config/animator/splash/New.json";
    static constexpr const char* LOGIN_OVERLAY = "settings.account.Login";

    New() : Scene("lobby", "new") {}

    static constexpr double REFUSAL_Y = 665;  // below the login button

    std::shared_ptr<core::animator::Animator> layout;
    // The text of the last refusal; none before one.
    std::shared_ptr<core::widget::Text> refusal;

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    void start();
    void openLogin(bool hasPassword);
    void deactivateButtons();
    void showRefusal(const nlohmann::json& response);
};

}  // namespace lobby::view::scene
