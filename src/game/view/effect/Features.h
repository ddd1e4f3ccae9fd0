#pragma once
// The feature effect presets: sprites of one sheet with fixed timing (achievements, booster, campaign,
// city, download, general, mine), the resource icon spinner, the screen background particles and
// the two effects that drive the particle emitter library directly (the booster explosion and the
// firework).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/view/effect/EffectPreset.h"
#include "platform/display/Emitter.h"
#include "platform/display/Shapes.h"

namespace game::view::effect {

// The sprite presets by class name ("achievements.Check"); null for another name. `param` is the
// constructor argument where the class takes one (a colour for "general.Sparkle", a scale for
// "mine.ActionPoints").
std::shared_ptr<Preset> featureSprite(const std::string& className, const std::string& param = "", std::optional<double> alpha = std::nullopt);
const std::vector<std::string>& featureSpriteNames();

namespace download {
// The frame the progress ring shows: current / maximum * 50, rounded, plus 1.
int circleProgressFrame(double current, double maximum);
}  // namespace download

namespace booster {
// Emits 10 glow particles per emission at the point; run() stops emitting 400 ms later and then
// calls back, while the particles fade out for up to 1000 ms more.
class Explosion : public platform::Group {
public:
    static std::shared_ptr<Explosion> create(double x, double y);
    void run(std::function<void()> callback);
    const std::shared_ptr<platform::Emitter>& emitter() const { return emitter_; }
    const char* typeName() const override { return "game.view.effect.booster.Explosion"; }

private:
    std::shared_ptr<platform::Emitter> emitter_;
};
}  // namespace booster

namespace general {
// One burst of 100 particles at the point in one of two colour pairs; it never removes itself.
class Firework : public platform::Group {
public:
    static std::shared_ptr<Firework> create(double x, double y);
    void run();
    // Flies a 4 x 8 point rectangle from the bottom centre to the burst point in 2000 ms.
    void animateMortar(std::function<void()> onComplete);
    const std::shared_ptr<platform::Emitter>& emitter() const { return emitter_; }
    double fadeOutMs() const { return fadeOutMs_; }
    const char* typeName() const override { return "game.view.effect.general.Firework"; }

private:
    std::shared_ptr<platform::Emitter> emitter_;
    double px_ = 0, py_ = 0, fadeOutMs_ = 1000;
};
}  // namespace general

}  // namespace game::view::effect
