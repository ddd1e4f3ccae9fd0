#pragma once
// The row of four battle buttons of the mission overlay; the selected one pulses.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/model/campaign/Battleset.h"
#include "game/view/overlay/campaign/mission/battleSelection/BattleButton.h"
#include "platform/display/Group.h"

namespace game::view::overlay::campaign::mission {

struct BattleSelectionOptions {
    std::shared_ptr<model::campaign::Battleset> battleSetModel;
    int selectedBattleId = 1;
    std::function<void(int)> selectedCallback;
};

class BattleSelection : public platform::Group {
public:
    static constexpr int BUTTONS = 4;
    static constexpr double SPACING = 175, PULSE_TIME = 400, PULSE_SCALE = 1.1, PULSE_SHIFT = 7;
    enum class Pulse { Idle, Pulsing, Finishing };

    static std::shared_ptr<BattleSelection> create(BattleSelectionOptions options);
    // Stores the number, gives every button its state again and starts the pulse on it.
    void setSelectedBattle(int battleId);
    void startSelectedAnimation(int battleId);
    int getSelectedBattleId() const { return selectedBattleId; }
    // Battle n from 1; none outside 1 to 4.
    std::shared_ptr<battleSelection::BattleButton> getButton(int n) const;
    Pulse getPulse(int n) const { return n >= 1 && n <= BUTTONS ? pulses[n - 1] : Pulse::Idle; }
    const char* typeName() const override { return "game.view.overlay.campaign.mission.BattleSelection"; }

protected:
    void onRemove() override;

private:
    std::string stateOf(int n) const;
    void cycle(int n);

    BattleSelectionOptions options;
    std::array<std::shared_ptr<battleSelection::BattleButton>, BUTTONS> buttons{};
    std::array<Pulse, BUTTONS> pulses{Pulse::Idle, Pulse::Idle, Pulse::Idle, Pulse::Idle};
    int selectedBattleId = 0;
    std::string transitionTag;
};

}  // namespace game::view::overlay::campaign::mission
