#pragma once
// The page dots under a paged list: one dot per page of the model, the current one lit. It follows
// the model's notices.
#include <memory>

#include "game/model/Pages.h"
#include "platform/display/Group.h"

namespace game::view::component::pageview {

class PageControl : public platform::Group {
public:
    static constexpr double DOT_SIZE = 10;
    static constexpr double CONTROL_DISTANCE = 20;
    static constexpr const char* DOT_ACTIVE = "game/assets/img/ui/pageview/dot_active.png";
    static constexpr const char* DOT_INACTIVE = "game/assets/img/ui/pageview/dot_inactive.png";

    static std::shared_ptr<PageControl> create(std::shared_ptr<game::model::Pages> model);
    explicit PageControl(std::shared_ptr<game::model::Pages> model) : model(std::move(model)) {}

    // Takes the model and builds the dots again.
    void updateViewedData(game::model::Pages* pages);
    // The group of dots, or none.
    const std::shared_ptr<platform::Group>& getControl() const { return control; }

    const char* typeName() const override { return "game.view.component.pageview.PageControl"; }

protected:
    void build();
    void onRemove() override;

private:
    std::shared_ptr<game::model::Pages> model;
    double controlDistance = CONTROL_DISTANCE;
    std::shared_ptr<platform::Group> control;
};

}  // namespace game::view::component::pageview
