#pragma once
// Base of the two applications (lobby and game): the model and controller lists, the init chain,
// the suspend and resume hooks and the destroy of a restart. Build with a subclass's create():
// the view manager needs the application's shared pointer.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/application/Controller.h"
#include "core/application/Model.h"

namespace core {

namespace application::view {
class Manager;
}

struct ApplicationOptions {
    std::string name;
    std::vector<std::string> controller;   // controller names, in init order
    std::vector<std::string> model;        // model names, in construction order
    std::vector<std::string> preloadView;  // scene names to preload
};

class Application : public std::enable_shared_from_this<Application> {
public:
    using Callback = std::function<void()>;
    using ControllerTable = std::map<std::string, application::ControllerPtr>;

    // Raised on the platform's event dispatcher by destroy(), with {application: name}.
    static constexpr const char* DESTROY_EVENT = "destroyApplication";
    static constexpr double PRELOAD_DELAY_MS = 40;
    static constexpr double DESTROY_SCENES_DELAY_MS = 200;
    static constexpr double DESTROY_TABLES_DELAY_MS = 1000;

    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The view manager; lives as long as the application.
    std::shared_ptr<application::view::Manager> view;
    // Filled by init, emptied by destroy.
    application::ModelTablePtr model = std::make_shared<application::ModelTable>();
    ControllerTable controller;
    // True from afterInit of a complete init chain until destroy.
    bool initialized = false;

    // Starts the init chain.
    virtual void init();
    const std::string& getName() const { return options.name; }
    virtual void resumeApplication(bool reloadData, Callback onComplete);
    virtual void suspendApplication(Callback onComplete);
    // Tears the application down for a restart; onComplete runs 1000 ms later, whatever init runs
    // meanwhile.
    virtual void destroy(Callback onComplete);

    application::ModelPtr findModel(const std::string& name) const;
    application::ControllerPtr findController(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> getController(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(findController(name));
    }
    template <class T>
    std::shared_ptr<T> getModel(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(findModel(name));
    }

    // The class of a list name under the application: ("game", "model", "character") gives
    // "game.model.Character".
    static std::string classPath(const std::string& appName, const std::string& kind, const std::string& listName);

protected:
    explicit Application(ApplicationOptions options);
    // Second construction step, run by the subclass's create(): makes the view manager.
    void build();

    virtual void afterInit() {}
    virtual void loadingStep() {}
    // A step of the init chain threw: the error has been reported as an unhandled error and the
    // chain has ended. `step` names it ("models", "controllers", "localisation", "controller
    // <name>", "preload <scene>", "afterInit"). The base leaves the application not initialised.
    virtual void initFailed(const std::string& step) { (void)step; }
    // Initialises the application's localisation and calls back; the base calls back at once.
    virtual void initLocalisation(Callback callback) { callback(); }
    // From the controller at `index` (from 1) on, reloadData of each controller that has it.
    void reloadControllerAfterSuspend(std::size_t index, Callback onComplete);
    const std::string& timerTag() const { return timerTag_; }

    ApplicationOptions options;
    int totalLoadingSteps = 2;
    bool stopLoading = false;

private:
    void initControllers(std::size_t index, std::uint64_t run);
    void preloadViews(std::size_t index, std::uint64_t run);
    void finishInit(std::uint64_t run);
    bool runActive(std::uint64_t run) const { return run == initRun_ && !stopLoading; }
    // Runs one step of the chain of `run` inside the runtime's guard; when it throws, the chain
    // ends and initFailed(step) runs. False when it threw.
    bool runStep(const std::string& step, std::uint64_t run, const std::function<void()>& fn);
    // Ends the chain of `run` through initFailed at the step it waits on.
    void failChain(std::uint64_t run, const std::string& step);
    // While a chain waits on a step's callback, an unhandled error raised in any later callback
    // (a controller's answer, a timer) ends the chain at that step.
    void watchChainErrors(std::uint64_t run);
    void stopWatchingChainErrors();

    std::string timerTag_;
    // The step whose callback the chain waits on; whether a step runs synchronously right now.
    std::string pendingStep_;
    int inStep_ = 0;
    std::uint64_t errorListener_ = 0;
    // The group of destroy's delays: an init does not cancel them.
    std::string destroyTag_;
    // Each init and destroy starts a new run; callbacks of an older run are ignored.
    std::uint64_t initRun_ = 0;
};

using ApplicationPtr = std::shared_ptr<Application>;

// The two applications of the run (the globals `lobby` and `game`), installed by the start-up.
ApplicationPtr& lobbyApplication();
ApplicationPtr& gameApplication();

}  // namespace core
