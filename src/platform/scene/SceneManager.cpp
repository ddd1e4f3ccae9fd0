/*
 * Switches between named scenes by showing and hiding their view groups inside one stage group,
 * with lifecycle events around the switch. gotoScene() records a change in transition_ and starts
 * its halves with runHalf(); halfDone() counts them down until finish() sends the "did" events,
 * while a switch without animation goes to finish() directly. Listeners run in the middle of these
 * methods and may start, finish or remove things, so state is set before an event and checked
 * again after it.
 */
#include "platform/scene/SceneManager.h"
#include "platform/runtime/TracedError.h"

#include <utility>

namespace platform {

namespace {
// Kept in order of construction, so the last entry is what current() returns.
std::vector<SceneManager*>& liveManagers() {
    static std::vector<SceneManager*> live;
    return live;
}
}  // namespace

SceneManager::SceneManager(Display& display, Runtime& runtime)
    : display_(display), runtime_(runtime), effects_(builtInSceneEffects(display.contentWidth(), display.contentHeight())) {
    stage_ = Group::create();
    stage_->name = "sceneStage";
    display_.stage()->insert(stage_);
    // The address makes the tag differ between managers alive together, so cancelTag() leaves the
    // transitions of another manager alone.
    tag_ = "platform.scene." + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    liveManagers().push_back(this);
}

// Pending transitions and timers hold `this`, so they are cancelled first; a running change is
// dropped without its "did" events.
SceneManager::~SceneManager() {
    runtime_.transitions().cancelTag(tag_);
    if (transition_) {
        for (auto t : transition_->timers) runtime_.timers().cancel(t);
        transition_.reset();
    }
    if (blocker_) blocker_->removeSelf();
    stage_->removeSelf();
    auto& live = liveManagers();
    std::erase(live, this);
}

SceneManager& SceneManager::current() {
    auto& live = liveManagers();
    if (live.empty()) throw LogicError("no scene manager exists");
    return *live.back();
}

bool SceneManager::exists() { return !liveManagers().empty(); }

void SceneManager::registerFactory(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

bool SceneManager::hasFactory(const std::string& name) const { return factories_.count(name) > 0; }

void SceneManager::addScene(const std::string& name, ScenePtr scene) {
    if (!scene) throw SceneError("addScene: null scene for \"" + name + "\"");
    auto it = scenes_.find(name);
    if (it != scenes_.end()) {
        // Entering the same object again does nothing, which lets obtain() call this after a
        // factory that has already done so.
        if (it->second == scene) return;
        throw SceneError("addScene: a scene named \"" + name + "\" exists already");
    }
    scene->sceneName_ = name;
    scenes_[name] = std::move(scene);
}

ScenePtr SceneManager::getScene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second;
}

std::optional<std::string> SceneManager::getSceneName(const std::string& which) const {
    if (which == "current") return current_ ? std::optional<std::string>(current_->sceneName_) : std::nullopt;
    if (which == "previous") return previousName_;
    throw SceneError("getSceneName: \"" + which + "\" is neither \"current\" nor \"previous\"");
}

void SceneManager::registerEffect(const std::string& name, SceneEffect effect) { effects_[name] = std::move(effect); }

const SceneEffect* SceneManager::effect(const std::string& name) const {
    auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : &it->second;
}

ScenePtr SceneManager::obtain(const std::string& name) {
    if (auto s = getScene(name)) return s;
    auto f = factories_.find(name);
    if (f == factories_.end()) throw SceneError("no scene named \"" + name + "\" is registered");
    ScenePtr scene = f->second();
    if (!scene) throw SceneError("the factory of scene \"" + name + "\" made no scene");
    // The factory may have entered it itself.
    addScene(name, scene);
    return scene;
}

void SceneManager::resetView(Group& view) {
    view.x = 0;
    view.y = 0;
    view.xScale = 1;
    view.yScale = 1;
    view.rotation = 0;
    view.alpha = 1;
}

void SceneManager::createView(const ScenePtr& scene) {
    scene->view_ = Group::create();
    scene->view_->name = scene->sceneName_;
    scene->view_->isVisible = false;
    stage_->insert(1, scene->view_);
}

void SceneManager::loadScene(const std::string& name, nlohmann::json params) {
    ScenePtr scene = obtain(name);
    // A scene that has its view was created before; the new params are dropped and no second
    // "create" is sent.
    if (scene->view_) return;
    createView(scene);
    scene->dispatch(SceneEvent{"create", "", std::move(params), name});
}

void SceneManager::gotoScene(const std::string& name, GotoOptions options) {
    ScenePtr scene = obtain(name);
    const SceneEffect* fx = nullptr;
    if (!options.effect.empty()) {
        fx = effect(options.effect);
        if (!fx) throw SceneError("gotoScene(\"" + name + "\"): no transition effect named \"" + options.effect + "\"");
    }
    if (transition_) finishTransition();
    // Compared only after the running change has ended, since its "did" listeners may have changed
    // current_. Asking for the current scene thus still cuts a running effect short.
    if (scene == current_) return;

    ScenePtr leaving = current_;
    const bool create = !scene->view_;
    if (create) createView(scene);
    auto view = scene->view_;

    previousName_ = leaving ? std::optional<std::string>(leaving->sceneName_) : std::nullopt;
    current_ = scene;

    const bool animated = fx && options.time > 0;
    const SceneEffect effectUsed = fx ? *fx : SceneEffect{};
    auto leavingView = leaving ? leaving->view_ : nullptr;
    if (leavingView && !effectUsed.sceneAbove) {
        // Detached first so that the index is counted without it: with the entering view at 1 and
        // the leaving one at 2, the leaving view drops to 1 and the entering one goes back in at
        // 1, below it.
        stage_->detach(view.get());
        auto at = stage_->indexOf(leavingView.get());
        stage_->insert(at ? *at : 1, view);
    } else {
        stage_->insert(view);
    }
    resetView(*view);
    view->isVisible = true;

    Transition t;
    t.id = nextTransition_++;
    t.entering = scene;
    t.leaving = leaving;
    t.effect = effectUsed;
    t.time = animated ? options.time : 0;
    t.params = options.params;
    transition_ = std::move(t);
    // Listeners below may end this change or begin another; comparing ids keeps the remaining
    // steps from acting on the wrong one.
    const std::uint64_t id = transition_->id;

    if (animated) {
        effectUsed.entering.from.applyTo(*view);
        if (leavingView) effectUsed.leaving.from.applyTo(*leavingView);
        block(true);
        if (effectUsed.concurrent || !leavingView) {
            transition_->pendingHalves = leavingView ? 2 : 1;
            runHalf(view, effectUsed.entering, options.time, id);
            if (leavingView) runHalf(leavingView, effectUsed.leaving, options.time, id);
        } else {
            // One after the other: the entering scene waits, unseen, for the leaving half.
            transition_->pendingHalves = 2;
            // With 500 ms the leaving half runs for 250 ms, then halfDone() shows this view and
            // runs its 250 ms.
            view->isVisible = false;
            runHalf(leavingView, effectUsed.leaving, options.time / 2, id);
        }
    }

    try {
        if (create) scene->dispatch(SceneEvent{"create", "", options.params, name});
        if (transition_ && transition_->id == id) scene->dispatch(SceneEvent{"show", "will", options.params, name});
        if (transition_ && transition_->id == id && leaving && leaving->view_)
            leaving->dispatch(SceneEvent{"hide", "will", nullptr, leaving->sceneName_});
    } catch (...) {
        // A failing listener leaves the switch made but unfinished: no "did" events later.
        if (!animated && transition_ && transition_->id == id) {
            if (leaving && leaving->view_) leaving->view_->isVisible = false;
            transition_.reset();
        }
        throw;
    }
    if (!animated && transition_ && transition_->id == id) finish();
}

void SceneManager::runHalf(const std::shared_ptr<Group>& view, const EffectHalf& half, double time, std::uint64_t id) {
    auto props = half.to.properties();
    // A half without end values still has to last its time and be counted, so a timer stands in
    // for the transition. For "fromRight" at 500 ms the entering view slides in while the leaving
    // half is just a 500 ms timer.
    if (props.empty()) {
        transition_->timers.push_back(
            runtime_.timers().performWithDelay(time, [this, id](const TimerEvent&) { halfDone(id); }));
        return;
    }
    TransitionParams p;
    p.properties = std::move(props);
    p.time = time;
    p.transition = half.easing;
    p.tag = tag_;
    p.onComplete = [this, id] { halfDone(id); };
    runtime_.transitions().to(view, std::move(p));
}

// When the halves run one after the other, the count goes from 2 to 1, which starts the entering
// half, then to 0, which finishes. In a concurrent effect the first call only counts.
void SceneManager::halfDone(std::uint64_t id) {
    if (!transition_ || transition_->id != id) return;
    if (--transition_->pendingHalves > 0) {
        if (!transition_->effect.concurrent && transition_->leaving && transition_->leaving->view_) {
            // The leaving half is over: now the entering one.
            auto view = transition_->entering->view_;
            if (view) {
                view->isVisible = true;
                runHalf(view, transition_->effect.entering, transition_->time / 2, id);
            } else {
                halfDone(id);
            }
        }
        return;
    }
    finish();
}

void SceneManager::finishTransition() {
    if (!transition_) return;
    runtime_.transitions().cancelTag(tag_);
    finish();
}

void SceneManager::finish() {
    if (!transition_) return;
    // Moved out and cleared before the events, so that isTransitioning() is false in the "did"
    // listeners and they can start the next change.
    Transition t = std::move(*transition_);
    transition_.reset();
    for (auto h : t.timers) runtime_.timers().cancel(h);
    runtime_.transitions().cancelTag(tag_);
    block(false);

    // The leaving view keeps the end values of its half, unseen; showing it again resets it.
    if (t.leaving && t.leaving->view_) t.leaving->view_->isVisible = false;
    if (t.entering->view_) {
        auto& v = *t.entering->view_;
        v.isVisible = true;
        // Needed when the change is cut short, where the cancelled transition has left the view
        // part of the way. A switch without animation keeps the values of resetView().
        if (t.time > 0) t.effect.entering.to.applyTo(v);
    }
    if (t.leaving && t.leaving->view_) {
        t.leaving->dispatch(SceneEvent{"hide", "did", nullptr, t.leaving->sceneName_});
        // A "hide" listener may have gone back to this scene or replaced it, so it is recycled
        // only while it is not current and its name still leads to the same object.
        if (recycle_ && t.leaving != current_ && getScene(t.leaving->sceneName_) == t.leaving)
            removeScene(t.leaving->sceneName_);
    }
    if (t.entering->view_) t.entering->dispatch(SceneEvent{"show", "did", t.params, t.entering->sceneName_});
}

// "destroy" is sent while the view is still there, and not at all to a scene without one.
// previousName_ stays, so "previous" can name a scene already removed.
void SceneManager::removeScene(const std::string& name) {
    ScenePtr scene = getScene(name);
    if (!scene) return;
    if (transition_ && (transition_->entering == scene || transition_->leaving == scene)) finishTransition();
    if (getScene(name) != scene) return;  // a listener removed it meanwhile
    if (scene->view_) scene->dispatch(SceneEvent{"destroy", "", nullptr, name});
    if (getScene(name) != scene) return;
    scenes_.erase(name);
    if (current_ == scene) current_.reset();
    // Taking the pointer out first leaves view_ null, so the scene already counts as not created
    // when the view leaves the stage.
    if (auto v = std::move(scene->view_)) v->removeSelf();
}

void SceneManager::block(bool on) {
    if (!on) {
        if (blocker_) display_.stage()->detach(blocker_.get());
        return;
    }
    if (!blocker_) {
        const double w = display_.contentWidth(), h = display_.contentHeight();
        // On a 320 wide area it reaches from -320 to 640, so it also covers a full width and
        // height beyond each edge.
        blocker_ = Rect::create(3 * w, 3 * h);
        blocker_->name = "sceneTransitionBlocker";
        blocker_->x = -w;
        blocker_->y = -h;
        blocker_->alpha = 0;
        blocker_->isHitTestable = true;
        auto swallow = [](const DisplayEvent&) { return true; };
        blocker_->addEventListener("touch", swallow);
        blocker_->addEventListener("tap", swallow);
    }
    display_.stage()->insert(blocker_);
}

}  // namespace platform
