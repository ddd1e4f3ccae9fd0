#pragma once
// The push-notification settings ("settings.Notifications"): mine, taxes and building upgrade, each
// a switch that asks the server ("Config.set"). A refused or failed change switches back and shows
// the error.
#include <vector>

#include "game/view/component/settings/notifications/Row.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings {

class Notifications : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 680, HEIGHT = 370;
    static constexpr double ROW_X = 60, FIRST_ROW_Y = 10, ROW_GAP = 20;
    Notifications();
    // The rows of ids 1, 2 and 3.
    const std::vector<std::shared_ptr<component::settings::notifications::Row>>& getRows() const { return rows; }
    const char* typeName() const override { return "game.view.overlay.settings.Notifications"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::vector<std::shared_ptr<component::settings::notifications::Row>> rows;
};

}  // namespace game::view::overlay::settings
