#pragma once
// The city's buildings: their reload and the start of an upgrade.
#include <functional>
#include <string>

#include "game/controller/Reloadable.h"

namespace game::controller {

class Buildings : public Reloadable {
public:
    using Reloadable::Reloadable;
    // "Buildings.get", then updateData of the city.
    void reloadData(Callback callback) override;
    // "Buildings.upgrade": the purse, the upgrading building and its countdown, and the top overlay
    // hidden; a refusal hands its first error code to errorCallback.
    void startUpgrade(int buildingId, std::function<void(const std::string& errorCode)> errorCallback);
};

}  // namespace game::controller
