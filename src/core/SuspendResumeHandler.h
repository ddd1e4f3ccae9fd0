#pragma once
// Turns the platform's suspend and resume events into an ordered sequence over the applications:
// listeners, the applications' hooks, the reload screen after a long absence, and a restart when an
// application was not initialised at a resume.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Application.h"

namespace core {

// The screen shown while the applications reload after a long absence.
class ReloadScreen {
public:
    virtual ~ReloadScreen() = default;
    virtual void show(std::function<void()> onComplete) = 0;
    virtual void hide(std::function<void()> onComplete) = 0;
    // Takes the screen off the display; its pending callbacks never come.
    virtual void remove() = 0;
};
// Makes a reload screen and puts it on top of the display stage.
using ReloadScreenFactory = std::function<std::shared_ptr<ReloadScreen>()>;

class SuspendResumeHandler : public std::enable_shared_from_this<SuspendResumeHandler> {
public:
    using Remover = std::function<void()>;
    using SuspendListener = std::function<void()>;
    using ResumeListener = std::function<void(bool shouldReload)>;
    using RestartListener = std::function<void()>;

    static constexpr std::int64_t RELOAD_TIMESPAN_S = 30;

    // Listens to the current runtime's system events from now on.
    static std::shared_ptr<SuspendResumeHandler> create(std::vector<ApplicationPtr> applications,
                                                        std::function<void()> onRestart,
                                                        ReloadScreenFactory reloadScreenFactory);
    ~SuspendResumeHandler();
    SuspendResumeHandler(const SuspendResumeHandler&) = delete;
    SuspendResumeHandler& operator=(const SuspendResumeHandler&) = delete;

    Remover addSuspendListener(SuspendListener onSuspend);
    Remover addResumeListener(ResumeListener onResume);
    void addRestartListener(RestartListener listener);
    void removeListeners();
    void enable() { enabled_ = true; }
    void disable() { enabled_ = false; }
    bool isEnabled() const { return enabled_; }

    // The handlers of the platform's application suspend and resume events.
    void onSuspend();
    void onResume();

    std::optional<std::int64_t> suspendTimestamp() const { return suspendTimestamp_; }
    bool shouldReload() const { return shouldReload_; }
    // The reload screen while it is up.
    std::shared_ptr<ReloadScreen> reloading() const { return reloading_; }
    // Takes the reload screen down at once (a resume that cannot go on); its callbacks never come.
    void removeReloadScreen();

private:
    SuspendResumeHandler(std::vector<ApplicationPtr> applications, std::function<void()> onRestart,
                         ReloadScreenFactory reloadScreenFactory);

    template <class Fn>
    struct Entry {
        Fn fn;
        bool removed = false;
    };
    template <class Fn>
    using List = std::vector<std::shared_ptr<Entry<Fn>>>;

    template <class Fn, class... Args>
    static void callAll(const List<Fn>& list, Args... args) {
        auto pass = list;  // a listener may change the list while it is called
        for (const auto& e : pass) {
            if (!e->removed && e->fn) e->fn(args...);
        }
    }
    template <class Fn>
    static void dropAll(List<Fn>& list) {
        for (auto& e : list) e->removed = true;
        list.clear();
    }

    void resumeApplications(std::size_t index, bool shouldReload, std::shared_ptr<ReloadScreen> screen);
    void suspendApplications(std::size_t index);

    std::vector<ApplicationPtr> applications_;
    std::function<void()> onRestart_;
    ReloadScreenFactory reloadScreenFactory_;
    std::optional<std::int64_t> suspendTimestamp_;
    bool shouldReload_ = false;
    bool enabled_ = true;
    List<SuspendListener> suspendListeners_;
    List<ResumeListener> resumeListeners_;
    List<RestartListener> restartListeners_;
    std::shared_ptr<ReloadScreen> reloading_;
    std::uint64_t listenerId_ = 0;
};

// The handler of the run (the global `suspendResumeHandler`), installed by the start-up.
std::shared_ptr<SuspendResumeHandler>& suspendResumeHandler();

}  // namespace core
