#pragma once
// The dotted line that leads to a battle-set flag: dots fade in one after another.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::campaign::path {

class PathNode : public platform::Group {
public:
    static constexpr double FADE_DURATION = 100;
    static constexpr const char* IMAGE = "game/assets/img/campaign/waypoint/punkt.png";
    static std::shared_ptr<PathNode> create(int index, bool immediateVisible);
    explicit PathNode(int index) : id(index) {}

    // Fades the dot in (100 ms times the missing opacity, plus 20 ms) and calls back with its id.
    void fadeIn(std::function<void(int)> callback);
    // Fades it out (100 ms times its opacity; at once when hidden) and calls back with its id.
    void fadeOut(std::function<void(int)> callback);
    double getTransitionTime() const;
    double opacity() const { return alpha; }
    const char* typeName() const override { return "game.view.component.campaign.path.PathNode"; }

    const int id;

private:
    std::string transitionTag;
};

class Path : public platform::Group {
public:
    // pathConfig: a list of dots {x, y} (points relative to the flag), or null for none.
    static std::shared_ptr<Path> create(const nlohmann::json& pathConfig, bool immediateVisible);

    // Runs the dots in list order, each after the previous, then calls back (at once without dots).
    void fadeIn(std::function<void()> callback);
    // The sum of the dots' fade-in times now.
    double getTransitionTime() const;
    // No dots, or the last one fully opaque.
    bool isPathVisible() const;
    const std::vector<std::shared_ptr<PathNode>>& nodes() const { return pathNodes; }
    const char* typeName() const override { return "game.view.component.campaign.path.Path"; }

private:
    void fadeFrom(std::size_t index, std::function<void()> callback);
    std::vector<std::shared_ptr<PathNode>> pathNodes;
};

}  // namespace game::view::component::campaign::path
