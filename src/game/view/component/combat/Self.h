#pragma once
// The local player's side (side 1). A play flies the hand card onto its field and calls back when
// it has landed; a play that the server refuses while in flight goes back to its hand slot and
// never calls back, one that had landed goes back to the draw pile and is drawn again.
#include <memory>
#include <optional>

#include "game/view/component/combat/Character.h"

namespace game::view::component::combat {

namespace hand {
class Self;
}
namespace emote {
class Menu;
}

class Self : public Character {
public:
    // The avatar stands this far above the bottom edge, below the own field row.
    static constexpr double AVATAR_ABOVE_BOTTOM = 216;
    static std::shared_ptr<Self> create(const std::shared_ptr<platform::Group>& animationLayer,
                                        const std::shared_ptr<Battlefield>& battlefield,
                                        const std::shared_ptr<model::combat::character::Abstract>& model);

    void animatePlayCard(int handSlot, int field, screen::Done done) override;
    void animatePositionCard(int field, screen::Done done) override;
    void revertPlayCard(int handSlot, int field, screen::Done modelChanged) override;
    // The menu that a tap on the own avatar opens and closes.
    void setEmoteMenu(const std::shared_ptr<emote::Menu>& menu) { emoteMenu_ = menu; }
    std::shared_ptr<hand::Self> ownHand() const;
    const char* typeName() const override { return "game.view.component.combat.Self"; }

protected:
    void onManaUpdated() override;

private:
    static constexpr double PLAY_GROW = 1.4;
    struct Play {
        std::string tag;
        platform::DisplayObjectPtr card;
    };
    // Plays in flight by hand slot.
    std::map<int, Play> plays_;
    std::weak_ptr<emote::Menu> emoteMenu_;
};

}  // namespace game::view::component::combat
