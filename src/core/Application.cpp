/*
 * Starts an application as a chain of steps: the main scene, the models, the controllers,
 * localisation, each controller's init in list order, the preloaded views and the closing hook.
 * Some steps finish only when a callback or timer fires, so the later stages carry the run number
 * taken in init() and stop when initRun_ has moved on. A newer init(), a failure or destroy()
 * moves it and so retires the older chain. The application must be held by a shared_ptr, and
 * build() supplies the view that init() uses.
 */
#include "core/Application.h"

#include "core/ClassRegistry.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/helper/debugHelper.h"
#include "core/helper/stringHelper.h"
#include "platform/runtime/Runtime.h"

namespace core {
namespace {
// Runs the wrapped callback at most once.
std::function<void()> once(std::function<void()> fn) {
    // Shared, because copies of a std::function copy its captures: with a plain bool each copy
    // could run once. A second run would advance the init chain twice.
    auto called = std::make_shared<bool>(false);
    return [called, fn = std::move(fn)] {
        if (*called) return;
        *called = true;
        fn();
    };
}
}  // namespace

ApplicationPtr& lobbyApplication() {
    static ApplicationPtr app;
    return app;
}

ApplicationPtr& gameApplication() {
    static ApplicationPtr app;
    return app;
}

Application::Application(ApplicationOptions opts)
    : options(std::move(opts)), timerTag_(helper::generateId()), destroyTag_(timerTag_ + "destroy") {}

Application::~Application() { stopWatchingChainErrors(); }

void Application::build() {
    // Needs an owning shared_ptr, which does not exist yet during construction, so this cannot
    // move into the constructor.
    view = application::view::Manager::create(shared_from_this());
}

std::string Application::classPath(const std::string& appName, const std::string& kind, const std::string& listName) {
    // For "lobby", "model" and "player" the result is "lobby.model.Player", the name handed to the
    // class registry.
    return appName + "." + kind + "." + helper::stringHelper::firstCharacterToUpper(std::string_view(listName));
}

application::ModelPtr Application::findModel(const std::string& name) const {
    auto it = model->find(name);
    return it == model->end() ? nullptr : it->second;
}

application::ControllerPtr Application::findController(const std::string& name) const {
    auto it = controller.find(name);
    return it == controller.end() ? nullptr : it->second;
}

bool Application::runStep(const std::string& step, std::uint64_t run, const std::function<void()>& fn) {
    const std::string where = "init chain of " + getName() + ", " + step;
    bool ok = false;
    // Only the current run may name the pending step; an error arriving between steps is reported
    // under it.
    if (run == initRun_) pendingStep_ = step;
    // A counter, not a flag: a controller that calls back at once runs the next one's step inside
    // its own.
    ++inStep_;
    if (platform::Runtime::exists()) {
        ok = platform::Runtime::current().guard(fn, where.c_str());
    } else {
        try {
            fn();
            ok = true;
        } catch (...) {
            ok = false;
        }
    }
    --inStep_;
    if (ok) return true;
    failChain(run, step);
    return false;
}

void Application::failChain(std::uint64_t run, const std::string& step) {
    // With run 4 current, a failure makes initRun_ 5: callbacks still holding 4 return, and a
    // second failure of run 4 does not reach initFailed() again.
    if (run != initRun_) return;
    ++initRun_;  // callbacks of the failed chain are ignored from now on
    stopWatchingChainErrors();
    helper::debugHelper::print("Init chain of " + getName() + " failed at " + step);
    initFailed(step);
}

void Application::watchChainErrors(std::uint64_t run) {
    stopWatchingChainErrors();
    if (!platform::Runtime::exists()) return;
    std::weak_ptr<Application> weak = weak_from_this();
    // Catches errors raised while the chain waits between steps, for example for a controller's
    // answer. The weak pointer keeps the observer from prolonging the application's life.
    errorListener_ = platform::Runtime::current().addErrorObserver([weak, run] {
        auto self = weak.lock();
        // Errors of a step that runs right now end the chain through runStep itself.
        if (!self || self->inStep_ > 0 || !self->runActive(run)) return;
        // Out of the report: the reporter is still unwinding.
        timer().performWithDelay(
            0,
            [weak, run](const platform::TimerEvent&) {
                if (auto app = weak.lock()) app->failChain(run, app->pendingStep_);
            },
            self->timerTag_);
    });
}

void Application::stopWatchingChainErrors() {
    if (errorListener_ && platform::Runtime::exists()) platform::Runtime::current().removeErrorObserver(errorListener_);
    errorListener_ = 0;
}

void Application::init() {
    const std::uint64_t run = ++initRun_;
    initialized = false;  // until this chain reaches its end
    timer().cancel(timerTag_);
    watchChainErrors(run);
    stopLoading = false;
    // A restart dropped the memory-warning and suspend listeners of the views: listen again.
    view->startListening();

    application::view::RedirectOptions immediately;
    immediately.time = 0;
    if (!runStep("main scene", run, [&] { view->redirect("main", std::move(immediately)); })) return;

    auto& registry = ClassRegistry::instance();
    auto models = std::make_shared<application::ModelTable>();
    // A new table, not a cleared one: whoever still shares the earlier one keeps its contents. The
    // controllers below get this same table, so the models are built before the first controller.
    model = models;
    controller.clear();
    if (!runStep("models", run, [&] {
            for (const auto& name : options.model)
                (*models)[name] = registry.build<application::Model>(classPath(getName(), "model", name));
        }))
        return;
    if (!runStep("controllers", run, [&] {
            for (const auto& name : options.controller)
                controller[name] = registry.build<application::Controller>(classPath(getName(), "controller", name), models);
        }))
        return;

    std::weak_ptr<Application> weak = weak_from_this();
    runStep("localisation", run, [&] {
        initLocalisation(once([weak, run] {
            auto self = weak.lock();
            if (!self || run != self->initRun_) return;
            // This chain calls loadingStep() here, once after the last controller and once per
            // preloaded view: three views make five calls.
            if (!self->runStep("loadingStep", run, [&] { self->loadingStep(); })) return;
            self->initControllers(0, run);
        }));
    });
}

void Application::initControllers(std::size_t index, std::uint64_t run) {
    if (!runActive(run)) return;
    if (index >= options.controller.size()) {
        if (!runStep("loadingStep", run, [&] { loadingStep(); })) return;
        preloadViews(0, run);
        return;
    }
    const std::string& name = options.controller[index];
    auto c = findController(name);
    std::weak_ptr<Application> weak = weak_from_this();
    // The next controller starts only from this one's callback, so one that never answers holds
    // the chain here.
    runStep("controller " + name, run, [&] {
        c->init(once([weak, index, run] {
            if (auto self = weak.lock()) self->initControllers(index + 1, run);
        }));
    });
}

void Application::preloadViews(std::size_t index, std::uint64_t run) {
    if (run != initRun_) return;
    if (index >= options.preloadView.size()) {
        finishInit(run);
        return;
    }
    if (!runStep("preload " + options.preloadView[index], run, [&] {
            view->preloadScene(options.preloadView[index]);
            loadingStep();
        }))
        return;
    std::weak_ptr<Application> weak = weak_from_this();
    // Each further scene waits for a timer, so the loop gets a turn between two preloads.
    timer().performWithDelay(
        PRELOAD_DELAY_MS,
        [weak, index, run](const platform::TimerEvent&) {
            auto self = weak.lock();
            if (!self || !self->runActive(run)) return;
            self->preloadViews(index + 1, run);
        },
        timerTag_);
}

void Application::finishInit(std::uint64_t run) {
    if (!runActive(run)) return;
    if (!runStep("afterInit", run, [&] { afterInit(); })) return;
    // afterInit() may itself have called init() or destroy(); the run that follows must not be
    // marked as initialized by this one.
    if (run == initRun_) {
        initialized = true;
        stopWatchingChainErrors();
    }
}

void Application::resumeApplication(bool /*reloadData*/, Callback onComplete) {
    if (onComplete) onComplete();
}

void Application::suspendApplication(Callback onComplete) {
    stopLoading = true;
    if (onComplete) onComplete();
}

void Application::reloadControllerAfterSuspend(std::size_t index, Callback onComplete) {
    // Positions count from 1, as in the controller list.
    std::size_t i = index == 0 ? 0 : index - 1;
    // With three controllers, of which the first and third can reload, position 1 gives i = 0; its
    // callback passes 2, the second is skipped and i = 2 is reloaded; then 4 gives i = 3, the end,
    // and onComplete runs. Position 0 is taken like 1.
    while (i < options.controller.size()) {
        auto c = findController(options.controller[i]);
        if (c && c->hasReloadData()) break;
        ++i;
    }
    if (i >= options.controller.size()) {
        if (onComplete) onComplete();
        return;
    }
    auto c = findController(options.controller[i]);
    std::weak_ptr<Application> weak = weak_from_this();
    c->reloadData(once([weak, i, onComplete] {
        if (auto self = weak.lock()) self->reloadControllerAfterSuspend(i + 2, onComplete);
    }));
}

void Application::destroy(Callback onComplete) {
    const std::uint64_t run = ++initRun_;
    initialized = false;
    timer().cancel(timerTag_);
    // A second destroy() replaces the pending one, whose onComplete is then not called.
    timer().cancel(destroyTag_);

    platform::Runtime::current().events().dispatchEvent(
        platform::Event{DESTROY_EVENT, nlohmann::json{{"application", getName()}}});

    // Under a group of their own: an init that runs meanwhile (a late answer) cancels its own
    // group, never the restart's continuation. Tables a newer init made are left alone.
    std::weak_ptr<Application> weak = weak_from_this();
    timer().performWithDelay(
        DESTROY_SCENES_DELAY_MS,
        [weak, run](const platform::TimerEvent&) {
            auto self = weak.lock();
            if (self && run == self->initRun_) self->view->destroy();
        },
        destroyTag_);
    timer().performWithDelay(
        DESTROY_TABLES_DELAY_MS,
        [weak, run, onComplete](const platform::TimerEvent&) {
            auto self = weak.lock();
            if (!self) return;
            if (run == self->initRun_) {
                self->controller.clear();
                // Replaced by an empty table, not by null, as findModel() reads it without a
                // check.
                self->model = std::make_shared<application::ModelTable>();
            }
            // Runs even when a newer init() has taken over and kept its tables; if the application
            // is gone it is skipped.
            if (onComplete) onComplete();
        },
        destroyTag_);
}

}  // namespace core
