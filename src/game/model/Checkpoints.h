#pragma once
// The reached tutorial checkpoints: one observed array per checkpoint group (all 14 groups of the
// checkpoint mapping), holding the reached ids in the order they arrived. The snapshot keys the
// groups by their numbers written as decimal texts; an id may arrive as a number or a decimal text.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ObservableArray.h"
#include "core/application/Model.h"

namespace game::model {

class Checkpoints : public core::application::Model {
public:
    using Ids = core::ObservableArray<nlohmann::json>;

    // Each group's array (made on first use and kept) is set to the list at its number in `data`,
    // or emptied when that key is missing.
    void init(const nlohmann::json& data);
    // Locally only; an id already there is appended again.
    void setReached(const std::string& group, double checkpointId);
    // True when the group holds an entry whose numeric value equals the id. A name that is not a
    // group is a programming error.
    bool hasReached(const std::string& group, double checkpointId) const;
    // The group's array; a name that is not a group is a programming error.
    const std::shared_ptr<Ids>& ids(const std::string& group) const;

private:
    std::shared_ptr<Ids>& arrayOf(const std::string& group) const;
    mutable std::map<std::string, std::shared_ptr<Ids>> groups_;
};

}  // namespace game::model
