#pragma once
// A sprite-sheet animation below "game/assets/img/effect/": one sequence ("effect") or several named
// ones, optionally a jpg sheet masked frame by frame by its grey "_mask.jpg" image, or stepping an
// animated mask sheet of its own with its frames. Descriptors, sheets and masks are loaded once per
// name. On removal the sprite pauses and drops its finish callback (it does not call it).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/animator/EffectObjects.h"
#include "game/assets/SheetInfo.h"
#include "platform/display/Sprite.h"

namespace game::view::effect {

class Sprite : public core::animator::AnimatorSprite {
public:
    // A missing descriptor is a ProgrammingError. An empty description plays every frame once a
    // second, endlessly.
    static std::shared_ptr<Sprite> create(const std::string& spriteSheet, nlohmann::json sequenceData = nlohmann::json::object(),
                                          double scale = 2, const std::string& imageType = "png", bool isMasked = false);

    nlohmann::json sequenceData;  // as given; "frameDone" is removed once it has fired
    std::function<void()> onFinish;

    // Plays "effect" from frame 1, or from a random frame when `random`.
    void run(std::function<void()> callback, bool random);
    void runFromFrame(std::function<void()> callback, std::optional<int> frameNumber = std::nullopt);
    // An unknown name stops the sprite and calls back at once.
    void runSequence(const std::string& sequence, bool random, std::function<void()> callback);
    bool hasSequence(const std::string& sequence) const;
    // Pauses where it is and calls onComplete at once.
    void stop(std::function<void()> onComplete);

    void setAnimatedMask(const std::string& maskSheetName, int frameCount = 1, int startFrame = 1);
    void runMask(bool playReverse);
    void setMaskFrame(int frameIndex);
    int maskFrame() const { return maskFrame_; }
    int maskDirection() const { return maskDirection_; }
    bool isMasked() const { return masked_; }

    // The animator's interface: run plays the named sequence (or "effect"); stop pauses and calls
    // the pending finish callback.
    void run(std::function<void()> onFinish, const std::optional<std::string>& sequence = std::nullopt) override;
    void stop() override;
    void pause() override;
    double frameWidth() const override;
    double frameHeight() const override;

    const std::shared_ptr<platform::Sprite>& sprite() const { return sprite_; }
    const std::string& sheetName() const { return sheetName_; }
    const char* typeName() const override { return "game.view.effect.Sprite"; }

protected:
    void onRemove() override;

private:
    void onSpriteEvent(const platform::DisplayEvent& e);
    void finish();
    void alignMask(const assets::SheetInfo& info, int frame);
    void stepMask();

    std::string sheetName_;
    std::string imageType_;
    bool masked_ = false;
    assets::SheetInfoPtr info_;
    assets::SheetInfoPtr maskInfo_;  // animated mask
    int maskFrames_ = 1, maskFrame_ = 1, maskDirection_ = 0;
    std::shared_ptr<platform::Sprite> sprite_;
};

// The caches of the sprite module (kept for the whole run).
namespace sheets {
// "card.impact.fireball" -> descriptor module "game.assets.img.effect.card.impact.fireball".
assets::SheetInfoPtr descriptor(const std::string& sheetName);
// "card.impact.fireball" -> "game/assets/img/effect/card/impact/fireball".
std::string pathOf(const std::string& sheetName);
// Whether the sheet has a descriptor.
bool exists(const std::string& sheetName);
// The file of the grey mask "<path>_mask.jpg", resolved through the asset loader.
std::string maskFile(const std::string& sheetName);
}  // namespace sheets

}  // namespace game::view::effect
