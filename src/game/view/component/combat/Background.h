#pragma once
// The combat background: the lava image (with its heat distortion once animateLava ran), four rock
// slabs that crash in from above and below, their chains, the lava lines and the rock-hit effects
// (falling stones, sparks, smoke, and two additive flashes on the stage above every screen).
//
// Completions: animateRocks once, 1000 ms after it starts (the four landings fall together 300 ms
// in, then the bounce); none after cancelAnimations or removal.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::effect {
class Sprite;
}
namespace game::view::effect::combat::background {
class LavaLines;
}

namespace game::view::component::combat {

class Background : public platform::Group {
public:
    static constexpr double ROCK_ANIMATION_DURATION = 1000, ROCK_ANIMATION_BOUNCE_FORCE = 0.15, ROCK_ANIMATION_BOUNCE_TIME = 0.7;
    static constexpr const char* DIRECTORY = "game/assets/img/combat/background/";

    // Rocks: 1 top lower (darkened), 2 top upper (chains 1, 2), 3 bottom lower (darkened), 4 bottom
    // upper (chains 3, 4).
    struct Rock {
        const char* image;
        double width, height, startX, startY, endX, endY;
        bool darkened;
    };
    static const std::array<Rock, 4>& rocks();
    // start y x force + end y x (1 - force).
    static double bouncePeak(const Rock& rock);

    static std::shared_ptr<Background> create();

    // The active side's row of lava pegs lights up ("self" or any other value for the opponent).
    void showActive(const std::string& type);
    // Registers the distortion filter and puts it on the lava image; calls back at once.
    void animateLava(std::function<void()> callback = {});
    // Every rock at its end, the main lava line running, the darkened rocks gone.
    void showImmediate();
    void animateRocks(std::function<void()> callback);
    // Cancels the background's tweens and removes the hit sprites still present and both flashes.
    void cancelAnimations();

    const std::shared_ptr<platform::Image>& lavaImage() const { return lava_; }
    // Rock 1..4; null once removed (the darkened ones after the crash).
    std::shared_ptr<platform::Group> rock(int index) const;
    const std::shared_ptr<effect::combat::background::LavaLines>& lavaLines() const { return lavaLines_; }
    const std::vector<std::shared_ptr<effect::Sprite>>& hitSprites() const { return hitSprites_; }
    const std::shared_ptr<platform::Image>& screenFlash() const { return screenFlash_; }
    const std::shared_ptr<platform::Image>& narrowFlash() const { return narrowFlash_; }
    const std::string& transitionTag() const { return tag_; }
    const char* typeName() const override { return "game.view.component.combat.Background"; }

protected:
    void onRemove() override;

private:
    void build();
    void prepareAhead();
    void createRocks();
    void createHitEffects();
    void onLanding();
    void onBounced();
    void removeDarkenedRocks();
    void flash(const std::shared_ptr<platform::Image>& image, double peakMs, double fadeMs);
    std::weak_ptr<Background> weakSelf();

    std::string tag_;
    std::shared_ptr<platform::Image> lava_;
    std::array<std::shared_ptr<platform::Group>, 4> rocks_{};
    std::shared_ptr<effect::combat::background::LavaLines> lavaLines_;
    std::vector<std::shared_ptr<effect::Sprite>> hitSprites_;
    std::shared_ptr<platform::Image> screenFlash_, narrowFlash_;
    std::function<void()> crashDone_;
    int landed_ = 0, bounced_ = 0;
};

}  // namespace game::view::component::combat
