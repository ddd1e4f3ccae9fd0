#pragma once
// The star counter at the top of the campaign map: the stars earned over the campaign out of three
// per battle set, following the model's earned stars.
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/model/Campaign.h"
#include "platform/display/Group.h"

namespace game::view::component::campaign {

class ProgressIndicator : public platform::Group {
public:
    static constexpr double WIDTH = 155, HEIGHT = 44, STAR_SIZE = 63;
    static std::shared_ptr<ProgressIndicator> create(std::shared_ptr<model::Campaign> campaignModel);
    // The counter's text: earned stars "/" 3 times the battle-set amount.
    std::string getCounterText() const { return counter ? counter->text : std::string(); }
    const char* typeName() const override { return "game.view.component.campaign.ProgressIndicator"; }

protected:
    void onRemove() override;

private:
    void rebuild();
    std::shared_ptr<model::Campaign> campaignModel;
    std::shared_ptr<core::widget::Text> counter;
};

}  // namespace game::view::component::campaign
