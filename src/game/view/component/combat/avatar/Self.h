#pragma once
// The player's avatar: unscaled, with the mana meter's updated callback, and a tap on the portrait
// that opens and closes the emote menu.
#include <functional>
#include <memory>

#include "game/view/component/combat/avatar/Abstract.h"

namespace game::view::component::combat::avatar {

class Self : public Abstract {
public:
    static std::shared_ptr<Self> create(const std::shared_ptr<model::combat::character::Abstract>& model,
                                        std::function<void()> manabarUpdatedCallback, std::function<void()> toggleEmoteMenu);
    const char* typeName() const override { return "game.view.component.combat.avatar.Self"; }

protected:
    void createCharacter() override;
    void onRemove() override;

private:
    std::function<void()> toggleEmoteMenu_;
};

}  // namespace game::view::component::combat::avatar
