#pragma once
// The PvP happy-hour announcement ("event.PvpHappyHour", params {event, onTap}): the happy hour's
// running countdown and description. A tap anywhere on the screen, or the event ending while it is
// shown, hides it and then runs onTap.
#include <functional>
#include <memory>

#include "core/TouchHandler.h"
#include "core/widget/Text.h"
#include "game/model/events/Abstract.h"
#include "game/view/element/Timer.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::event {

class PvpHappyHour : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 500, HEIGHT = 350, CONTENT_WIDTH = 400, CONTENT_HEIGHT = 216;
    static constexpr const char* TIMER_ICON = "game/assets/img/ui/pvp/timer_happyHour.png";

    PvpHappyHour();
    // Hides the overlay and runs onTap once hidden; later calls do nothing.
    void finish();

    const std::shared_ptr<element::Timer>& getTimer() const { return timer; }
    const std::shared_ptr<platform::Rect>& getTapArea() const { return tapArea; }
    const char* typeName() const override { return "game.view.overlay.event.PvpHappyHour"; }

protected:
    void onCreate(OverlayEvent& event) override;
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;
    void positionContent() override;
    void beforeHide(const OverlayEvent& event) override;
    void onDestroy(const OverlayEvent& event) override;

private:
    void stopFollowing();

    std::shared_ptr<model::events::Abstract> happyHour;
    std::shared_ptr<element::Timer> timer;
    std::shared_ptr<core::widget::Text> tapText;
    std::shared_ptr<platform::Rect> tapArea;
    std::unique_ptr<core::TouchHandler> tapHandler;
    bool finishing = false;
};

}  // namespace game::view::overlay::event
