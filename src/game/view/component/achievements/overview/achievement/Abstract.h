#pragma once
// One entry of the achievements overview: the header box with the icon, the title, the description
// and the reward corner, over a footer box that each state fills: a fetch button (unfetched), a
// check (finished) or the progress bar (ongoing).
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/model/Achievements.h"
#include "game/view/component/achievements/Icon.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::achievements::overview::achievement {

class Abstract : public platform::Group {
public:
    static constexpr const char* DIRECTORY = "game/assets/img/ui/achievements/overview/achievement/";
    static constexpr double WIDTH = 664, HEADER_HEIGHT = 107, HEADER_Y = 4;
    static constexpr double ICON_SCALE = 0.7, ICON_INSET = 10, TEXT_GAP = 10, TITLE_HEIGHT = 36;
    static constexpr double DESCRIPTION_WIDTH = 330, DESCRIPTION_HEIGHT = 60;
    static constexpr double CORNER_WIDTH = 158, CORNER_HEIGHT = 171, CORNER_INSET = 6, CORNER_LABEL_WIDTH = 130;
    static constexpr double CORNER_LABEL_Y = 10, CORNER_LABEL_HEIGHT = 26, CORNER_GAP = 10;

    // "unfetched", "finished" or "ongoing".
    const std::string& getType() const { return type_; }
    const model::Achievements::Entry& getEntry() const { return entry_; }
    const std::shared_ptr<core::widget::Text>& getTitle() const { return title_; }
    const std::shared_ptr<core::widget::Text>& getDescription() const { return description_; }
    // The reward shown in the corner; null when the step pays neither gold nor premium.
    const platform::DisplayObjectPtr& getReward() const { return reward_; }
    const std::shared_ptr<platform::Image>& getFooter() const { return footer_; }
    double footerY() const { return HEADER_Y + HEADER_HEIGHT; }
    double titleX() const;

protected:
    Abstract(std::string type, model::Achievements::Entry entry);
    // Builds the header, the footer of that image and height and the reward corner.
    void build(const std::string& footerImage, double footerHeight);

    std::string type_;
    model::Achievements::Entry entry_;

private:
    std::shared_ptr<Icon> icon_;
    std::shared_ptr<core::widget::Text> title_, description_;
    std::shared_ptr<platform::Image> footer_;
    platform::DisplayObjectPtr reward_;
};

}  // namespace game::view::component::achievements::overview::achievement
