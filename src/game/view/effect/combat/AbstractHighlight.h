#pragma once
// A highlight: the sprite of getEffect() fades in over 350 ms (ease-in quadratic) while it loops
// and, unless asked to stay, fades out over 350 ms (ease-out quadratic) and is removed; the group
// stays, empty, until its owner removes it. A cancelled fade removes the sprite at once.
#include <functional>
#include <memory>
#include <string>

#include "game/view/effect/Sprite.h"
#include "platform/display/Group.h"

namespace game::view::effect::combat {

class AbstractHighlight : public platform::Group {
public:
    static constexpr double FADE_MS = 350;
    void run(bool shouldStayVisible = false);
    void runSequence(const std::string& sequence, bool random, std::function<void()> callback);
    bool hasSequence(const std::string& sequence) const;
    void stop(std::function<void()> onComplete);
    // The inner sprite while there is one.
    std::shared_ptr<Sprite> sprite() const { return sprite_; }

protected:
    virtual std::shared_ptr<Sprite> getEffect() { return nullptr; }

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace game::view::effect::combat
