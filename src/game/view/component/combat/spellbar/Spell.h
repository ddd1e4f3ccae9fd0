#pragma once
// One filled slot of a spell bar: the spell's icon with its mana badge and tooltip, the cast test of
// the bar, and on the player's bar the targeting ring the player drags out of it.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/model/combat/Spell.h"
#include "game/view/element/spell/Icon.h"
#include "platform/display/Group.h"

namespace game::view::component::combat::spellbar {

class Abstract;
namespace spell {
class Targeting;
}

class Spell : public platform::Group {
public:
    static constexpr double TARGETING_X = -4, TARGETING_Y = -4;

    static std::shared_ptr<Spell> create(int spellIndex, const std::shared_ptr<model::combat::Spell>& model,
                                         std::function<bool(int spellIndex)> canBeCastedFunc, const std::string& tooltipLocation,
                                         double manaScale);

    std::shared_ptr<element::spell::Icon> image;

    void addTargeting(const std::shared_ptr<Abstract>& spellbar);
    // Undimmed when the cast test allows the spell; with `shouldHighlight` also its highlight.
    void activate(bool shouldHighlight);
    void deactivate();
    void select();
    void unselect();

    int getIndex() const { return spellIndex_; }
    std::string getTargetType() const;
    nlohmann::json getTargets() const;
    // False for a locked spell, else the cast test.
    bool CanBeCasted() const;
    std::shared_ptr<model::combat::Spell> getModel() const { return model_.lock(); }
    const std::shared_ptr<spell::Targeting>& getTargeting() const { return targeting_; }
    const char* typeName() const override { return "game.view.component.combat.spellbar.Spell"; }

protected:
    void onRemove() override;

private:
    int spellIndex_ = 1;
    std::weak_ptr<model::combat::Spell> model_;
    std::function<bool(int)> canBeCasted_;
    std::shared_ptr<spell::Targeting> targeting_;
};

// A slot in which the side has no spell.
class Empty {
public:
    static constexpr double SIZE = 94;
    static platform::DisplayObjectPtr create();
};

}  // namespace game::view::component::combat::spellbar
