#pragma once
// A spinning resource icon: the endless sprite "resource.<type>" (16 frames in 600 ms at scale 1;
// "air" 32 in 1000; "water" at 0.8; "earth" 31 in 600 at 0.8; "gold" 31 in 300). Its user places,
// scales and removes it.
#include <memory>
#include <string>

#include "game/view/effect/Sprite.h"

namespace game::view::effect::resource {

struct RotatingSpec {
    int count = 16;
    double time = 600;
    double scale = 1;
};

class Rotating : public platform::Group {
public:
    static RotatingSpec specOf(const std::string& resourceType);
    // A type without a sheet is a ProgrammingError.
    static std::shared_ptr<Rotating> create(const std::string& resourceType);

    void run();
    void stop();
    bool isRunning() const { return sprite_->sprite()->isPlaying(); }
    const std::string& getType() const { return type; }
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    const char* typeName() const override { return "game.view.effect.resource.Rotating"; }

private:
    std::string type;
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace game::view::effect::resource
