#pragma once
// The volumes ("settings.Sound"): sound, music and voice-over sliders that change the volume at
// once; the three go to the server when the overlay begins to hide.
#include <vector>

#include "game/view/component/settings/sound/Row.h"
#include "game/view/overlay/abstract/PapyrusPopup.h"

namespace game::view::overlay::settings {

class Sound : public abstract::PapyrusPopup {
public:
    static constexpr double WIDTH = 680, HEIGHT = 390;
    static constexpr double ROWS_X = 50, ROWS_Y = 50, ROW_GAP = 20;
    Sound();
    void hide(const OverlayEvent& event) override;
    // Sound, music and voice-over.
    const std::vector<std::shared_ptr<component::settings::sound::Row>>& getRows() const { return rows; }
    const char* typeName() const override { return "game.view.overlay.settings.Sound"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    std::vector<std::shared_ptr<component::settings::sound::Row>> rows;
};

}  // namespace game::view::overlay::settings
