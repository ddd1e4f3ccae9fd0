#pragma once
// The full-screen background effect "Default": it shows nothing, never completes, and stops at once.
#include <memory>

#include "platform/display/Group.h"

namespace game::view::effect::screenBackground {

// Base of the background effects ("game.view.effect.screenBackground.<name>").
class Effect : public platform::Group {
public:
    virtual void run() {}
    virtual void stop() {}
};

class Default : public Effect {
public:
    static std::shared_ptr<Default> create() { return platform::makeDisplayObject<Default>(); }
    void run() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() const { return running; }
    const char* typeName() const override { return "game.view.effect.screenBackground.Default"; }

private:
    bool running = false;
};

}  // namespace game::view::effect::screenBackground
