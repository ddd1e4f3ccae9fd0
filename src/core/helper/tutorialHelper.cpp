/*
 * Resolves dotted paths to display objects, one publisher at a time. getTutorialObject checks the
 * first name against the published list, calls its getter, applies an element number if one
 * follows, and hands the remaining path to the object it found. Getters run at each lookup, so a
 * path sees the members as they are then. A step that finds nothing gives an empty member.
 */
#include "core/helper/tutorialHelper.h"

#include <algorithm>
#include <charconv>

#include "platform/display/Group.h"

namespace core::helper::tutorialHelper {
namespace {

std::optional<int> position(std::string_view part) {
    if (part.empty()) return std::nullopt;
    int n = 0;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    // The number must fill the whole part and fit an int; "2a" gives none and is then treated as a
    // name.
    if (ec != std::errc() || p != part.data() + part.size()) return std::nullopt;
    return n;
}

std::pair<std::string_view, std::string_view> split(std::string_view path) {
    auto dot = path.find('.');
    // An empty second half tells the caller that the path ends here.
    if (dot == std::string_view::npos) return {path, {}};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

}  // namespace

TutorialMember TutorialMember::element(int n) const {
    if (n < 1) return {};
    if (list) {
        if (n > static_cast<int>(list->size())) return {};
        // Positions count from 1, the vector from 0.
        return TutorialMember((*list)[n - 1]);
    }
    if (auto group = std::dynamic_pointer_cast<platform::Group>(object)) return TutorialMember(group->child(n));
    return {};
}

TutorialMember TutorialPublisher::getTutorialObject(std::string_view path) const {
    if (tutorialObjects_.empty()) return {};
    auto [first, rest] = split(path);
    // Checks the published names, not members_, so a member that is merely defined stays out of
    // reach for paths.
    if (std::find(tutorialObjects_.begin(), tutorialObjects_.end(), first) == tutorialObjects_.end()) return {};
    TutorialMember m = getTutorialMember(first);
    if (m.isNone()) return {};
    if (!rest.empty()) {
        auto [next, after] = split(rest);
        // For "character.2.avatar" rest is "2.avatar": next is "2" and rest becomes "avatar". If
        // next is no number, rest stays whole for the object below.
        if (auto n = position(next)) {
            m = m.element(*n);
            rest = after;
        }
    }
    if (!m.isNone() && !rest.empty()) {
        // A list without an element number has no object, so the cast gives null and the path
        // resolves to none.
        const auto* publisher = dynamic_cast<const TutorialPublisher*>(m.object.get());
        if (!publisher) return {};
        return publisher->getTutorialObject(rest);
    }
    return m;
}

void TutorialPublisher::extendTutorialData(std::initializer_list<std::pair<std::string, MemberGetter>> members) {
    for (const auto& [name, getter] : members) {
        tutorialObjects_.push_back(name);
        defineTutorialMember(name, getter);
    }
}

void TutorialPublisher::extendTutorialData(std::initializer_list<std::string> names) {
    tutorialObjects_.insert(tutorialObjects_.end(), names.begin(), names.end());
}

void TutorialPublisher::defineTutorialMember(const std::string& name, MemberGetter getter) {
    members_[name] = std::move(getter);
}

TutorialMember TutorialPublisher::getTutorialMember(std::string_view name) const {
    auto it = members_.find(name);
    // Calling an empty std::function would throw, so an empty getter counts as no member.
    if (it == members_.end() || !it->second) return {};
    return it->second();
}

}  // namespace core::helper::tutorialHelper
