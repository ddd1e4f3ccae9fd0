#pragma once
// The campaign's battle-set details.
#include <functional>

#include "core/application/Controller.h"

namespace game::controller {

class Campaign : public core::application::Controller {
public:
    using core::application::Controller::Controller;
    // "Campaign.getBattlesetData": the battle set takes the answer, the stars are recounted. A refusal
    // or a failed call runs onFailure (when given) and changes nothing.
    void requestBattleSetData(int battleSetId, std::function<void()> callback = {}, std::function<void()> onFailure = {});
};

}  // namespace game::controller
