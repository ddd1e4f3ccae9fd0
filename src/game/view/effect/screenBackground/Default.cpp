/*
 * Builds the particle overlay for card upgrades and registers both screen backgrounds by name.
 * create() positions the emitters for the current display and adds a nearly invisible full-screen
 * rectangle; run() and stop() pass straight on to the particle group.
 */
#include "game/view/effect/screenBackground/Default.h"

#include "core/ClassRegistry.h"
#include "game/view/effect/Registry.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace game::view::effect::screenBackground {

std::shared_ptr<CardUpgradeOverlay> CardUpgradeOverlay::create() {
    auto o = platform::makeDisplayObject<CardUpgradeOverlay>();
    o->particle_ = Particle::create("screenBackground.cardUpgradeOverlay",
                                    std::vector<std::string>{"emitter1", "emitter2", "emitter3", "emitter4"});
    auto& d = platform::Display::current();
    const double cx = d.contentWidth() / 2;
    struct Place {
        const char* name;
        double dx, y, alpha;
    };
    // Positions are relative to the horizontal centre but absolute in y: on a display 768 wide,
    // emitter2 sits at x 384 + 3 = 387 and y 868. An emitter that is not found is skipped, and the
    // others are still placed.
    for (const Place& p : {Place{"emitter1", 0, 300, 1}, Place{"emitter2", 3, 868, 1}, Place{"emitter3", 0, 325, 0.1},
                           Place{"emitter4", 0, 384, 0.4}})
        if (auto e = o->particle_->getEmitterById(p.name)) {
            e->x = cx + p.dx;
            e->y = p.y;
            e->alpha = p.alpha;
        }
    auto blocker = platform::Rect::create(d.contentWidth(), d.contentHeight());
    blocker->alpha = 0.01;
    // The rectangle goes into the particle group, not the overlay, so it shares whatever happens
    // to that group.
    o->particle_->insert(blocker);
    o->insert(o->particle_);
    return o;
}

void CardUpgradeOverlay::run() { particle_->run(nullptr); }
void CardUpgradeOverlay::stop() { particle_->stop(nullptr); }

// Each class is entered twice: here under its full name, and below in the effect registry under
// the short one. The names have to be kept in step.
ORV_REGISTER_CLASS("game.view.effect.screenBackground.Default", Effect, [] { return Default::create(); });
ORV_REGISTER_CLASS("game.view.effect.screenBackground.CardUpgradeOverlay", Effect, [] { return CardUpgradeOverlay::create(); });

namespace {
using Obj = std::shared_ptr<platform::DisplayObject>;
const EffectRegistrar defaultRegistrar{"screenBackground.Default", [](const std::string&) -> Obj { return Default::create(); }};
const EffectRegistrar overlayRegistrar{"screenBackground.CardUpgradeOverlay",
                                       [](const std::string&) -> Obj { return CardUpgradeOverlay::create(); }};
}  // namespace

}  // namespace game::view::effect::screenBackground
