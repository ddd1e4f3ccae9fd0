#pragma once
// helper.tutorial: the names a view publishes to the tutorial and the screen help, and the
// resolution of tutorial object paths ("character.2.avatar").
//
// A view class derives from TutorialPublisher and, in its constructor, publishes member names with
// extendTutorialData; a base class's constructor runs first, so an instance publishes the names of
// its whole class chain, the base classes' first. Each name comes with a getter, the stand-in for the
// member itself; defineTutorialMember makes a member reachable by getTutorialMember without
// publishing it (such a member is never given out by a path).
//
// Path resolution on a view V: the first part must be one of V's published names; its member M is
// taken; a following part that is a whole number n picks the n-th element (from 1) of M, a list's
// element or a group's child; the rest, if any, is resolved by that object's own getTutorialObject.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace core::helper::tutorialHelper {

using TutorialObject = platform::DisplayObjectPtr;

// A member as a path sees it: one display object, a list of them, or none.
struct TutorialMember {
    TutorialObject object;
    std::optional<std::vector<TutorialObject>> list;

    TutorialMember() = default;
    TutorialMember(std::nullptr_t) {}
    template <class T>
    TutorialMember(std::shared_ptr<T> o) : object(std::move(o)) {}
    template <class T>
    TutorialMember(const std::vector<std::shared_ptr<T>>& items) : list(std::vector<TutorialObject>(items.begin(), items.end())) {}

    bool isNone() const { return !object && !list; }
    explicit operator bool() const { return !isNone(); }
    // The element at position n (from 1): of the list, or the child of a group; none otherwise.
    TutorialMember element(int n) const;
};

using MemberGetter = std::function<TutorialMember()>;

class TutorialPublisher {
public:
    virtual ~TutorialPublisher() = default;

    // The object that the path names, or none.
    TutorialMember getTutorialObject(std::string_view path) const;
    TutorialMember getTutorialObject(const std::string& path) const { return getTutorialObject(std::string_view(path)); }
    TutorialMember getTutorialObject(const char* path) const {
        return path ? getTutorialObject(std::string_view(path)) : TutorialMember{};
    }
    TutorialMember getTutorialObject(const std::optional<std::string>& path) const {
        return path ? getTutorialObject(std::string_view(*path)) : TutorialMember{};
    }
    const std::vector<std::string>& tutorialObjects() const { return tutorialObjects_; }

protected:
    // Publishes the names and defines their members.
    void extendTutorialData(std::initializer_list<std::pair<std::string, MemberGetter>> members);
    // Publishes names whose members are defined with defineTutorialMember (by this class or another
    // of the chain).
    void extendTutorialData(std::initializer_list<std::string> names);
    // A member that getTutorialMember finds; a later definition of the same name replaces it.
    void defineTutorialMember(const std::string& name, MemberGetter getter);
    // The member of that name, whether published or not; none when no class of the chain has it.
    TutorialMember getTutorialMember(std::string_view name) const;

private:
    std::vector<std::string> tutorialObjects_;
    std::map<std::string, MemberGetter, std::less<>> members_;
};

}  // namespace core::helper::tutorialHelper
