#pragma once
// The three campaign difficulties: index 1 "easy", 2 "medium", 3 "hard". Server records name them,
// the models index them.
#include <map>
#include <optional>
#include <string>

namespace game::model::campaign {

class DifficultyRoster {
public:
    static constexpr int COUNT = 3;
    static std::optional<int> getDifficultyIndex(const std::string& name);
    static std::optional<std::string> getDifficultyName(int index);
    // Index to name, and name to index.
    static const std::map<int, std::string>& getDifficultyNameList();
    static const std::map<std::string, int>& getDifficultyIndexList();
};

}  // namespace game::model::campaign
