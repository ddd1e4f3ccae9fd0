#pragma once
// The selection glow of a spell icon ("combat.spellSelected", 37 frames in 2000 ms); it loops until removed.
#include <memory>

#include "game/view/effect/EffectPreset.h"

namespace game::view::effect::combat {

class SpellSelected : public Preset {
public:
    static std::shared_ptr<SpellSelected> create();
    void run(std::function<void()> callback = nullptr, bool random = false) override;
    bool isRunning() const { return sprite_ && sprite_->sprite()->isPlaying(); }
};

}  // namespace game::view::effect::combat
