#pragma once
// The display objects that the animator's sprite, particle, mask and bloom types drive, as the
// animator sees them, and the sound interface of its sound effects. The effect classes that
// implement them register a factory under their module path in the class registry:
//   "game.view.effect.Sprite"                   (const SpriteOptions&)   -> AnimatorSprite
//   "game.view.effect.Particle"                 (const ParticleOptions&) -> AnimatorParticle
//   "game.view.element.mask.AnimatedMask"       (const MaskOptions&)     -> AnimatorMask
//   "game.view.effect.codeEffect.BloomEffect"   (const BloomOptions&)    -> AnimatorBloom
// The core registers a plain sprite on image sheets (BasicSprite) that a game class replaces.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"

namespace platform {
class Sprite;
}

namespace core::animator {

constexpr const char* SPRITE_CLASS = "game.view.effect.Sprite";
constexpr const char* PARTICLE_CLASS = "game.view.effect.Particle";
constexpr const char* MASK_CLASS = "game.view.element.mask.AnimatedMask";
constexpr const char* BLOOM_CLASS = "game.view.effect.codeEffect.BloomEffect";

struct SpriteOptions {
    std::string filename;                   // sprite-sheet name ("card.impact.fireball")
    nlohmann::json sequenceData = nlohmann::json::object();
    double scale = 2;
    std::string imageType = "png";
    bool hasAnimatedMask = false;
};

class AnimatorSprite : public platform::Group {
public:
    // Plays the first sequence ("effect" for a single one, or `sequence`); onFinish once at its end.
    virtual void run(std::function<void()> onFinish, const std::optional<std::string>& sequence = std::nullopt) = 0;
    // Stops at once and calls the pending finish callback.
    virtual void stop() = 0;
    virtual void pause() = 0;
    // The unscaled size of one frame.
    virtual double frameWidth() const = 0;
    virtual double frameHeight() const = 0;
};

struct ParticleOptions {
    std::string filename;                 // the particle id (folder of its parameter files)
    std::vector<std::string> emitters;    // emitter file names in order
    std::optional<double> durationMs;     // none: each emitter keeps its file's duration
    std::optional<std::string> blendMode;
};

class AnimatorParticle : public platform::Group {
public:
    virtual void run(std::function<void()> onFinish) = 0;
    // Stops emitting; finishes after the longest particle life.
    virtual void stop() = 0;
    virtual void pause() = 0;
    // The emitter of that file name, to be placed; null when unknown.
    virtual platform::DisplayObjectPtr emitter(const std::string& name) = 0;
};

struct MaskOptions {
    platform::DisplayObjectPtr target;
    std::string filename;
    std::optional<int> count;
    std::optional<double> scaleX, scaleY, offsetX, offsetY, time;
};

class AnimatorMask {
public:
    virtual ~AnimatorMask() = default;
    virtual void run(bool reverse) = 0;
    virtual void stop() = 0;
    virtual void resume() = 0;
};

struct BloomOptions {
    platform::DisplayObjectPtr target;
    std::string effect = "FadeInOut";
    bool createCopy = true;
    double time = 500;
};

class AnimatorBloom {
public:
    virtual ~AnimatorBloom() = default;
    virtual void run() = 0;     // does nothing once it has ended
    virtual void cancel() = 0;  // ends it
};

// A sprite on the image sheet "game/assets/img/effect/<name as path>.<imageType>" with the
// descriptor beside it ("<...>.json"); without a descriptor, placeholder frames of 100 x 100 points,
// at most MAX_FRAMES of them.
class BasicSprite : public AnimatorSprite {
public:
    // The last frame a layout's sequences may reach (start + count - 1).
    static constexpr int MAX_FRAMES = 1024;
    // "game/assets/img/effect/<name as path>.<imageType>"
    static std::string sheetImage(const SpriteOptions& options);

    static std::shared_ptr<BasicSprite> create(const SpriteOptions& options);

    void run(std::function<void()> onFinish, const std::optional<std::string>& sequence = std::nullopt) override;
    void stop() override;
    void pause() override;
    double frameWidth() const override;
    double frameHeight() const override;
    const std::shared_ptr<platform::Sprite>& sprite() const { return sprite_; }
    const char* typeName() const override { return "game.view.effect.Sprite"; }

private:
    void finish();
    std::shared_ptr<platform::Sprite> sprite_;
    std::function<void()> onFinish_;
    std::optional<int> frameDone_;
};

}  // namespace core::animator
