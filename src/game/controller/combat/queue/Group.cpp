/*
 * Creates groups ready for use: constructor first, then listenForResume(), since a shared_ptr must
 * already own the object by then.
 */
#include "game/controller/combat/queue/Group.h"

namespace game::controller::combat::queue {

std::shared_ptr<Group> Group::create(const std::shared_ptr<Group>& parentGroup, const std::string& groupType) {
    std::shared_ptr<Group> group(new Group(parentGroup, groupType));
    group->listenForResume();
    return group;
}

}  // namespace game::controller::combat::queue
