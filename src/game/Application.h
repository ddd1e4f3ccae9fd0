#pragma once
// The game application ("game"), initialised by the lobby once a character has logged in.
#include <memory>

#include "core/Application.h"
#include "loca/Loca.h"

namespace game {

class Application : public core::Application {
public:
    static constexpr const char* NAME = "game";

    static std::shared_ptr<Application> create();
    // Registers the game's scenes under their module paths.
    static void registerClasses();

    // The game's translations; none without an engine (logic tests).
    std::shared_ptr<loca::Loca> loca;

protected:
    Application();
    void initLocalisation(Callback callback) override;
};

}  // namespace game
