#pragma once
// A group of an action message ("GroupStart" ... "GroupEnd"), one item of the group around it.
#include <memory>
#include <string>

#include "game/controller/combat/queue/Abstract.h"

namespace game::controller::combat::queue {

class Group : public Abstract {
public:
    static std::shared_ptr<Group> create(const std::shared_ptr<Group>& parentGroup, const std::string& groupType);

    // The group it was opened in; none at the top level.
    std::weak_ptr<Group> parentGroup;

private:
    Group(const std::shared_ptr<Group>& parent, const std::string& groupType) : Abstract(groupType), parentGroup(parent) {}
};

}  // namespace game::controller::combat::queue
