#pragma once
// One ranked character of the highscore table (1004 by 52): the background by rank, the rank, the
// name, the level and the PvP rating; highlight() marks the player's own row.
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/model/highscore/Row.h"
#include "platform/display/Group.h"

namespace game::view::component::highscore {

class Row : public platform::Group {
public:
    static constexpr double WIDTH = 1004, HEIGHT = 52;
    static constexpr const char* HIGHLIGHT_COLOR = "10c718";
    static constexpr const char* HIGHLIGHT_BORDER = "0f5c13";

    static std::shared_ptr<Row> create(const model::highscore::Row& record);
    // "first" for rank 1, "even" for even ranks, "odd" for the other ranks.
    static std::string backgroundName(int rank);
    static std::string backgroundPath(int rank) { return "game/assets/img/highscore/row/" + backgroundName(rank) + ".png"; }

    void highlight();
    bool isHighlighted() const { return highlighted; }
    int getRank() const { return rank; }
    const std::shared_ptr<core::widget::Text>& getRankText() const { return rankText; }
    const std::shared_ptr<core::widget::Text>& getNameText() const { return nameText; }
    const std::shared_ptr<core::widget::Text>& getLevelText() const { return levelText; }
    const std::shared_ptr<core::widget::Text>& getRatingText() const { return ratingText; }
    const platform::DisplayObjectPtr& getBackground() const { return background; }

    const char* typeName() const override { return "game.view.component.highscore.Row"; }

private:
    void build(const model::highscore::Row& record);

    int rank = 0;
    bool highlighted = false;
    platform::DisplayObjectPtr background;
    std::shared_ptr<core::widget::Text> rankText, nameText, levelText, ratingText;
};

}  // namespace game::view::component::highscore
