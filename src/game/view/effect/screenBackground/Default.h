/*
 * Gives the screen backgrounds a common base so that a caller can start and stop one without
 * knowing its class. One subclass only keeps a flag, the other forwards to a particle group.
 */
#pragma once
// The full-screen background effects ("game.view.effect.screenBackground.<name>"): "Default" shows
// nothing and never completes; "CardUpgradeOverlay" runs four particle emitters behind the card
// upgrade overlay.
#include <memory>

#include "game/view/effect/Particle.h"
#include "platform/display/Group.h"

namespace game::view::effect::screenBackground {

class Effect : public platform::Group {
public:
    // Both methods do nothing by default, so a background overrides just what it needs.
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

class CardUpgradeOverlay : public Effect {
public:
    static std::shared_ptr<CardUpgradeOverlay> create();
    void run() override;
    void stop() override;
    const std::shared_ptr<Particle>& particle() const { return particle_; }
    const char* typeName() const override { return "game.view.effect.screenBackground.CardUpgradeOverlay"; }

private:
    // Set by create() before the overlay is handed out; run() and stop() use it without a null
    // check, so build overlays through create().
    std::shared_ptr<Particle> particle_;
};

}  // namespace game::view::effect::screenBackground
