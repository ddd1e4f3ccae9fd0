/*
 * Translates between difficulty names and indices through two fixed maps, which must mirror each
 * other: a change to one needs the same change in the other.
 */
#include "game/model/campaign/DifficultyRoster.h"

namespace game::model::campaign {

const std::map<int, std::string>& DifficultyRoster::getDifficultyNameList() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<int, std::string> names = {{1, "easy"}, {2, "medium"}, {3, "hard"}};
    return names;
}

const std::map<std::string, int>& DifficultyRoster::getDifficultyIndexList() {
    static const std::map<std::string, int> indices = {{"easy", 1}, {"medium", 2}, {"hard", 3}};
    return indices;
}

std::optional<int> DifficultyRoster::getDifficultyIndex(const std::string& name) {
    const auto& list = getDifficultyIndexList();
    auto it = list.find(name);
    // An unknown name gives no index, which lets callers skip foreign keys.
    if (it == list.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> DifficultyRoster::getDifficultyName(int index) {
    const auto& list = getDifficultyNameList();
    auto it = list.find(index);
    if (it == list.end()) return std::nullopt;
    return it->second;
}

}  // namespace game::model::campaign
