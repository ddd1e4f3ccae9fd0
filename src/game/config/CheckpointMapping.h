#pragma once
// The checkpoint groups by name, each with the number that the server uses for it (in
// "Checkpoints.add" and as the key of the snapshot's checkpoint lists).
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game::config {

class CheckpointMapping {
public:
    // The 14 groups in the order of their numbers 1 to 14.
    static const std::vector<std::pair<std::string, int>>& groups();
    // The group's number; none for a name that is not a group.
    static std::optional<int> idOf(const std::string& group);
};

}  // namespace game::config
