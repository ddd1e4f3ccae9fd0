#pragma once
// The start checks of the tutorial that screens run (the city on show and after each closed
// overlay, the building popup, the tax gold, the mine). The game's "tutorial" controller takes them
// when it derives from this class; until then tutorialChecks() gives none and the screens go on.
#include <memory>

namespace game::model::city::buildings {
class Abstract;
}

namespace game::controller {

class TutorialChecks {
public:
    virtual ~TutorialChecks() = default;
    virtual void checkPostNameInputState() {}
    virtual void checkBoosterState() {}
    virtual void checkEndState() {}
    virtual void checkGoldCollectionState() {}
    virtual void checkBuildingUpgradeState(const std::shared_ptr<model::city::buildings::Abstract>& building) { (void)building; }
    virtual void checkMineTutorialState() {}
};

// The game application's "tutorial" controller as TutorialChecks, or null.
std::shared_ptr<TutorialChecks> tutorialChecks();

}  // namespace game::controller
