/*
 * Takes the applications through suspend and resume one at a time: each gets a completion
 * callback, and that call starts the next. A suspend notes the time, takes the reload screen down
 * and calls the listeners before the applications. A resume measures the absence from that time
 * and, when it was long, runs the chain between showing and hiding a reload screen. The callbacks
 * hold the handler weakly, so a chain stops once the handler is gone.
 */
#include "core/SuspendResumeHandler.h"

#include "core/helper/debugHelper.h"
#include "platform/runtime/Runtime.h"

namespace core {

std::shared_ptr<SuspendResumeHandler>& suspendResumeHandler() {
    static std::shared_ptr<SuspendResumeHandler> handler;
    return handler;
}

SuspendResumeHandler::SuspendResumeHandler(std::vector<ApplicationPtr> applications, std::function<void()> onRestart,
                                           ReloadScreenFactory reloadScreenFactory)
    : applications_(std::move(applications)),
      onRestart_(std::move(onRestart)),
      reloadScreenFactory_(std::move(reloadScreenFactory)) {}

std::shared_ptr<SuspendResumeHandler> SuspendResumeHandler::create(std::vector<ApplicationPtr> applications,
                                                                   std::function<void()> onRestart,
                                                                   ReloadScreenFactory reloadScreenFactory) {
    std::shared_ptr<SuspendResumeHandler> handler(
        new SuspendResumeHandler(std::move(applications), std::move(onRestart), std::move(reloadScreenFactory)));
    // A strong capture would let the listener keep the handler alive, and the destructor that
    // removes the listener would not run.
    std::weak_ptr<SuspendResumeHandler> weak = handler;
    handler->listenerId_ = platform::Runtime::current().events().addEventListener(
        platform::event::SYSTEM, [weak](const platform::Event& e) {
            auto self = weak.lock();
            if (!self) return false;
            const std::string type = e.data.value("type", "");
            if (type == "applicationSuspend") self->onSuspend();
            else if (type == "applicationResume") self->onResume();
            return false;
        });
    return handler;
}

SuspendResumeHandler::~SuspendResumeHandler() {
    // The handler may sit in a static and outlive the runtime, so current() is asked only while
    // one exists.
    if (listenerId_ != 0 && platform::Runtime::exists()) platform::Runtime::current().events().removeEventListener(listenerId_);
}

SuspendResumeHandler::Remover SuspendResumeHandler::addSuspendListener(SuspendListener onSuspend) {
    auto entry = std::make_shared<Entry<SuspendListener>>(Entry<SuspendListener>{std::move(onSuspend)});
    suspendListeners_.push_back(entry);
    std::weak_ptr<SuspendResumeHandler> weak = weak_from_this();
    return [weak, entry] {
        // The mark stops a pass already running on a copy of the list; the erase keeps the entry
        // out of later passes.
        entry->removed = true;
        if (auto self = weak.lock()) std::erase(self->suspendListeners_, entry);
    };
}

SuspendResumeHandler::Remover SuspendResumeHandler::addResumeListener(ResumeListener onResume) {
    auto entry = std::make_shared<Entry<ResumeListener>>(Entry<ResumeListener>{std::move(onResume)});
    resumeListeners_.push_back(entry);
    std::weak_ptr<SuspendResumeHandler> weak = weak_from_this();
    return [weak, entry] {
        entry->removed = true;
        if (auto self = weak.lock()) std::erase(self->resumeListeners_, entry);
    };
}

void SuspendResumeHandler::addRestartListener(RestartListener listener) {
    restartListeners_.push_back(std::make_shared<Entry<RestartListener>>(Entry<RestartListener>{std::move(listener)}));
}

void SuspendResumeHandler::removeListeners() {
    dropAll(suspendListeners_);
    dropAll(resumeListeners_);
    dropAll(restartListeners_);
}

void SuspendResumeHandler::onResume() {
    if (!enabled_) return;
    const std::int64_t now = platform::Runtime::current().epochSeconds();
    // The limit itself does not reload: after a suspend at 100, a resume at 130 gives false and
    // one at 131 gives true. With no suspend recorded the absence counts from 0, which on an epoch
    // clock means a reload.
    shouldReload_ = now - suspendTimestamp_.value_or(0) > RELOAD_TIMESPAN_S;
    const bool reload = shouldReload_;

    for (const auto& app : applications_) {
        if (app && !app->initialized) {
            helper::debugHelper::print("app not initialized... restart?");
            callAll(restartListeners_);
            // Dropped before onRestart_ runs, so listeners that it adds are kept.
            removeListeners();
            if (onRestart_) onRestart_();
            return;
        }
    }

    callAll(resumeListeners_, reload);

    if (!reload) {
        resumeApplications(0, false, nullptr);
        return;
    }
    // A resume can follow another without a suspend between them, so a screen still up is removed
    // before it is replaced.
    if (reloading_) reloading_->remove();
    reloading_ = reloadScreenFactory_ ? reloadScreenFactory_() : nullptr;
    auto screen = reloading_;
    if (!screen) {
        resumeApplications(0, true, nullptr);
        return;
    }
    std::weak_ptr<SuspendResumeHandler> weak = weak_from_this();
    screen->show([weak, screen] {
        if (auto self = weak.lock()) self->resumeApplications(0, true, screen);
    });
}

void SuspendResumeHandler::resumeApplications(std::size_t index, bool reload, std::shared_ptr<ReloadScreen> screen) {
    if (index < applications_.size()) {
        auto app = applications_[index];
        std::weak_ptr<SuspendResumeHandler> weak = weak_from_this();
        // Shared by all copies of the callback, so an application that calls it twice does not
        // advance the chain twice.
        auto called = std::make_shared<bool>(false);
        app->resumeApplication(reload, [weak, index, reload, screen, called] {
            if (*called) return;
            *called = true;
            if (auto self = weak.lock()) self->resumeApplications(index + 1, reload, screen);
        });
        return;
    }
    // Only the screen this resume put up is hidden; one removed by a suspend meanwhile is gone.
    if (!screen || reloading_ != screen) return;
    std::weak_ptr<SuspendResumeHandler> weak = weak_from_this();
    screen->hide([weak, screen] {
        auto self = weak.lock();
        // The screen comes off even when the handler is gone; reloading_ is cleared only if it
        // still holds this screen, since a later resume may have put up another.
        screen->remove();
        if (self && self->reloading_ == screen) self->reloading_ = nullptr;
    });
}

void SuspendResumeHandler::removeReloadScreen() {
    if (!reloading_) return;
    reloading_->remove();
    reloading_ = nullptr;
}

void SuspendResumeHandler::onSuspend() {
    // An ignored suspend leaves the earlier time in place, and the next handled resume measures
    // from that.
    if (!enabled_) return;
    suspendTimestamp_ = platform::Runtime::current().epochSeconds();
    // With reloading_ null, a resume chain still under way no longer matches its own screen and
    // skips the hide.
    removeReloadScreen();
    callAll(suspendListeners_);
    suspendApplications(0);
}

void SuspendResumeHandler::suspendApplications(std::size_t index) {
    if (index >= applications_.size()) return;
    auto app = applications_[index];
    std::weak_ptr<SuspendResumeHandler> weak = weak_from_this();
    auto called = std::make_shared<bool>(false);
    // An application that does not call back holds up those after it.
    app->suspendApplication([weak, index, called] {
        if (*called) return;
        *called = true;
        if (auto self = weak.lock()) self->suspendApplications(index + 1);
    });
}

}  // namespace core
