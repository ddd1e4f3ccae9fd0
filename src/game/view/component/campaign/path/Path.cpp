/*
 * Draws a dotted path whose dots appear one after another. Path::create turns the configured dots
 * into PathNodes, and fadeFrom walks them by index, each node's finished tween starting the next.
 * The times come from the nodes' current alpha, so a partly shown path takes less time.
 */
#include "game/view/component/campaign/path/Path.h"

#include "core/AssetLoader.h"
#include "platform/display/Image.h"
#include "core/helper.h"
#include "game/model/Number.h"
#include "game/view/component/campaign/Tween.h"

namespace game::view::component::campaign::path {

std::shared_ptr<PathNode> PathNode::create(int index, bool immediateVisible) {
    auto node = std::make_shared<PathNode>(index);
    auto image = core::AssetLoader::instance().newImageRect(IMAGE, 24, 24);
    if (image) {
        image->xScale = image->yScale = 0.8;
        node->insert(image);
    }
    node->alpha = immediateVisible ? 1 : 0;
    node->transitionTag = core::helper::generateId();
    return node;
}

// A fully visible node still takes 20 ms, so a fade-in has a duration above zero.
double PathNode::getTransitionTime() const { return FADE_DURATION * (1 - alpha) + 20; }

void PathNode::fadeIn(std::function<void(int)> callback) {
    std::weak_ptr<PathNode> weak = std::static_pointer_cast<PathNode>(shared_from_this());
    tweenTo(shared_from_this(), {{"alpha", 1}}, getTransitionTime(), [weak, callback] {
        if (auto self = weak.lock(); self && callback) callback(self->id);
    }, transitionTag);
}

void PathNode::fadeOut(std::function<void(int)> callback) {
    // A node already hidden reports back at once, before fadeOut returns, with no tween.
    if (alpha <= 0) {
        if (callback) callback(id);
        return;
    }
    std::weak_ptr<PathNode> weak = std::static_pointer_cast<PathNode>(shared_from_this());
    tweenTo(shared_from_this(), {{"alpha", 0}}, FADE_DURATION * alpha, [weak, callback] {
        if (auto self = weak.lock(); self && callback) callback(self->id);
    }, transitionTag);
}

std::shared_ptr<Path> Path::create(const nlohmann::json& pathConfig, bool immediateVisible) {
    auto path = std::make_shared<Path>();
    if (!pathConfig.is_array()) return path;
    int key = 1;
    for (const auto& dot : pathConfig) {
        auto x = model::numberField(dot, "x"), y = model::numberField(dot, "y");
        // Dots lacking a coordinate are skipped without using up a key, so node ids run on from 1
        // without gaps.
        if (!x || !y) continue;
        auto node = PathNode::create(key++, immediateVisible);
        node->x = *x - 20;
        node->y = *y - 40;
        path->insert(node);
        path->pathNodes.push_back(node);
    }
    return path;
}

void Path::fadeIn(std::function<void()> callback) { fadeFrom(0, std::move(callback)); }

// An empty path calls back immediately. If the path is removed during a fade, the chain stops and
// callback is not called.
void Path::fadeFrom(std::size_t index, std::function<void()> callback) {
    if (index >= pathNodes.size()) {
        if (callback) callback();
        return;
    }
    std::weak_ptr<Path> weak = std::static_pointer_cast<Path>(shared_from_this());
    pathNodes[index]->fadeIn([weak, index, callback](int) {
        if (auto self = weak.lock(); self && !self->isRemoved()) self->fadeFrom(index + 1, callback);
    });
}

// The nodes fade in sequence, so their times add up.
double Path::getTransitionTime() const {
    double total = 0;
    for (const auto& node : pathNodes) total += node->getTransitionTime();
    return total;
}

// Checking the last node is enough because fadeIn reaches it last; a path without nodes counts as
// visible.
bool Path::isPathVisible() const { return pathNodes.empty() || pathNodes.back()->alpha >= 1; }

}  // namespace game::view::component::campaign::path
