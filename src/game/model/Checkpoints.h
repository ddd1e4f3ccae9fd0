#pragma once
// The reached tutorial checkpoints per checkpoint group. The snapshot names groups by number (as
// text); the mapping gives each group's name its number.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/application/Model.h"

namespace game::model {

class Checkpoints : public core::application::Model {
public:
    // Group name to the group's number in the snapshot.
    static const std::map<std::string, int>& mapping();

    // From group number (text) to the list of reached ids; a group without an entry is empty.
    void init(const nlohmann::json& data);
    // Locally only.
    void setReached(const std::string& group, double checkpointId);
    bool isReached(const std::string& group, double checkpointId) const;

    std::map<std::string, core::Observable<std::vector<double>>> reached;
};

}  // namespace game::model
