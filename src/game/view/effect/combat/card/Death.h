#pragma once
// A card death by id: one to three sprite layers, each once, stacked in order; the row may mask the
// dying card with the animated mask "card.death.<id>_card" synchronised to the first layer. Calls
// back once, when the first layer ends; removal drops the callback. Unknown ids die as "default".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/view/effect/EffectPreset.h"
#include "game/view/element/mask/AnimatedMask.h"

namespace game::view::effect::combat::card {

class Death : public platform::Group {
public:
    static const PresetTable& table();
    static std::shared_ptr<Death> create(const std::string& id, const platform::DisplayObjectPtr& cardGroup = nullptr);

    EffectPreset config;
    void run(std::function<void()> callback);
    bool hasMaskedCard() const { return config.maskCard; }
    double getDurationDone() const;
    const std::vector<std::shared_ptr<Sprite>>& layers() const { return layers_; }
    const std::shared_ptr<element::mask::AnimatedMask>& cardMask() const { return cardMask_; }
    const std::string& key() const { return key_; }
    const char* typeName() const override { return "game.view.effect.combat.card.Death"; }

private:
    std::string key_;
    std::vector<std::shared_ptr<Sprite>> layers_;
    std::shared_ptr<element::mask::AnimatedMask> cardMask_;
};

}  // namespace game::view::effect::combat::card
