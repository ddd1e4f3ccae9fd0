#pragma once
// The selection glow of a spell icon; it loops until removed.
#include <memory>

#include "platform/display/Group.h"

namespace game::view::effect::combat {

class SpellSelected : public platform::Group {
public:
    static std::shared_ptr<SpellSelected> create();
    void run();
    bool isRunning() const { return running_; }
    const char* typeName() const override { return "effect.combat.SpellSelected"; }

private:
    bool running_ = false;
};

}  // namespace game::view::effect::combat
