#pragma once
// The parts of the mission overlay around its controls: the battle-set title, the level badge, the
// two reward tiles with their reduced-reward markers, and the opponent's and the player's own
// legend as large portraits that open the legend detail on hold.
#include <memory>
#include <string>

#include "core/TouchHandler.h"
#include "core/widget/Text.h"
#include "game/model/Hero.h"
#include "game/model/campaign/Difficulty.h"
#include "platform/display/Group.h"

namespace game::view::overlay::campaign::mission {

class Title : public platform::Group {
public:
    static std::shared_ptr<Title> create(int battleSetId);
    std::string getPreTitle() const { return preTitle ? preTitle->text : std::string(); }
    std::string getTitle() const { return titleText ? titleText->text : std::string(); }
    const char* typeName() const override { return "game.view.overlay.campaign.mission.Title"; }

private:
    std::shared_ptr<core::widget::Text> preTitle, titleText;
};

namespace enemy {
class Level : public platform::Group {
public:
    static std::shared_ptr<Level> create(double level);
    std::string getText() const { return number ? number->text : std::string(); }
    const char* typeName() const override { return "game.view.overlay.campaign.mission.enemy.Level"; }

private:
    std::shared_ptr<core::widget::Text> number;
};
}  // namespace enemy

class Reward : public platform::Group {
public:
    static std::shared_ptr<Reward> create(const model::campaign::Difficulty::Rewards& rewards);
    // Replaces both amounts and sets both markers.
    void setRewards(const model::campaign::Difficulty::Rewards& rewards);
    struct Tile {
        std::shared_ptr<platform::Group> group;
        platform::DisplayObjectPtr marker;
        std::shared_ptr<core::widget::Text> amount;
    };
    const Tile& gold() const { return tiles[0]; }
    const Tile& xp() const { return tiles[1]; }
    const char* typeName() const override { return "game.view.overlay.campaign.mission.Reward"; }

private:
    Tile tiles[2];
};

// A large legend portrait with a level badge; a hold opens "character.Detail" above the overlay.
class Portrait : public platform::Group {
public:
    static constexpr double WIDTH = 162, HEIGHT = 270;
    const std::shared_ptr<enemy::Level>& getLevel() const { return level; }
    std::shared_ptr<model::Hero> getModel() const { return legendModel; }

protected:
    void build(std::shared_ptr<model::Hero> model, const std::string& direction, double levelValue);
    void onRemove() override;

private:
    std::shared_ptr<model::Hero> legendModel;
    std::shared_ptr<enemy::Level> level;
    std::unique_ptr<core::TouchHandler> touchHandler;
};

class Opponent : public Portrait {
public:
    static std::shared_ptr<Opponent> create(std::shared_ptr<model::Hero> npcModel);
    const char* typeName() const override { return "game.view.overlay.campaign.mission.Opponent"; }
};

class SelectedLegend : public Portrait {
public:
    // The badge shows the player character's level.
    static std::shared_ptr<SelectedLegend> create(std::shared_ptr<model::Hero> heroModel, double characterLevel);
    const char* typeName() const override { return "game.view.overlay.campaign.mission.SelectedLegend"; }
};

}  // namespace game::view::overlay::campaign::mission
