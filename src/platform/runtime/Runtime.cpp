/*
 * Drives everything that happens over time. framePass() is the heart: due timers, then
 * transitions, then the frame hooks with "enterFrame" among them. run() repeats it in real time,
 * sleeping between frames, while advance() moves the manual clock from one timer deadline or frame
 * boundary to the next. An exception caught by the guard goes to reportCurrentException(), which
 * tells the observers, then the "unhandledError" listeners, and prints to stderr if none handles
 * it.
 */
#include "platform/runtime/Runtime.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>

#include "platform/runtime/TimerQueue.h"
#include "platform/runtime/TracedError.h"
#include "platform/runtime/TransitionEngine.h"

namespace platform {

namespace {
// Construction order, newest last, which is what current() returns. Being local to the function,
// the list exists even for a Runtime constructed during static initialization.
std::vector<Runtime*>& liveRuntimes() {
    static std::vector<Runtime*> live;
    return live;
}

// A module as the report shows it: under the source tree relative to its root, elsewhere by its
// file name, so that no report carries the paths of the machine that built or runs it.
std::string moduleName(const std::string& path) {
    const std::string root = ORV_SOURCE_ROOT "/";
    if (path.rfind(root, 0) == 0) return path.substr(root.size());
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "module(mangled+offset) [address]" -> "module: demangled+offset", with the address kept only
// where no symbol is known ("module: ?? [address]").
std::string describeFrame(const char* symbol) {
    const std::string line = symbol;
    const auto open = line.find('(');
    const auto close = line.find(')', open == std::string::npos ? 0 : open);
    // Without a symbol part in parentheses only the module is shortened: "/usr/lib/x.so [0x1]"
    // becomes "x.so [0x1]".
    if (open == std::string::npos || close == std::string::npos) {
        const auto bracket = line.find(" [");
        return moduleName(line.substr(0, bracket)) + (bracket == std::string::npos ? "" : line.substr(bracket));
    }
    // For "/opt/app(_Z3foov+0x1c) [0x55]" the name ends at the plus, "_Z3foov" demangles to
    // "foo()", and the result is "app: foo()+0x1c".
    const auto plus = line.find('+', open);
    const auto nameEnd = (plus != std::string::npos && plus < close) ? plus : close;
    const std::string mangled = line.substr(open + 1, nameEnd - open - 1);
    std::string out = moduleName(line.substr(0, open)) + ": ";
    if (mangled.empty()) return out + "??" + line.substr(close + 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    // A plain C name such as "main" does not demangle and is shown as it stands.
    out += (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return out + line.substr(nameEnd, close - nameEnd);
}
}  // namespace

// Leaves out this constructor (the exception's own, often inlined, may show).
StackTraced::StackTraced() : trace_(Runtime::stackTrace(1)) {}

struct Runtime::Impl {
    struct Hook {
        HookId id;
        int order;
        std::function<void(double)> fn;
        bool removed = false;
    };

    // The timers and transitions receive the runtime while its impl_ is still null, so their
    // constructors must not call into it.
    explicit Impl(Runtime& rt, RuntimeOptions o) : options(o), timers(rt), transitions(rt) {}

    RuntimeOptions options;
    std::unique_ptr<Clock> clock;
    // Points to the object owned by `clock`, or is null with a real clock.
    ManualClock* manual = nullptr;
    double interval = 0;
    TimerQueue timers;
    TransitionEngine transitions;
    EventDispatcher events;
    std::vector<std::shared_ptr<Hook>> hooks;  // ascending order, then addition
    HookId nextHook = 1;
    std::int64_t nextFrame = 1;  // index of the next frame boundary under the manual clock
    std::uint64_t frames = 0;
    bool quit = false;
    // Above zero while the "unhandledError" listeners run.
    int reporting = 0;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<std::function<void()>>>> errorObservers;
    std::uint64_t nextErrorObserver = 1;

    // Computed from the index rather than by adding intervals, so rounding errors do not pile up:
    // at 30 frames per second, boundary 3 is exactly 100 ms.
    double frameTime(std::int64_t k) const {
        return static_cast<double>(k) * 1000.0 / options.framesPerSecond;
    }
};

Runtime::Runtime(RuntimeOptions options) {
    if (options.framesPerSecond <= 0) throw std::invalid_argument("framesPerSecond must be positive");
    impl_ = std::make_unique<Impl>(*this, options);
    if (options.manualClock) {
        auto manual = std::make_unique<ManualClock>();
        impl_->manual = manual.get();
        impl_->clock = std::move(manual);
    } else {
        impl_->clock = std::make_unique<RealClock>();
    }
    impl_->interval = 1000.0 / options.framesPerSecond;
    // Comes last, so that a constructor that throws leaves no dangling pointer in the list.
    liveRuntimes().push_back(this);
}

Runtime::~Runtime() {
    // Must come before leaving the list, since destructors of captured objects may still look this
    // runtime up through current().
    clearAll();
    auto& live = liveRuntimes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Runtime::clearAll() {
    // What the callbacks hold may, as it dies, still reach this runtime: it stays whole meanwhile.
    for (int round = 0; round < 8; ++round) {
        // Dying callbacks may register new work, so rounds repeat until one finds nothing; the cap
        // ends a chain that keeps renewing itself. Below, clear() stands left of || so that it
        // runs even when `any` is already true.
        bool any = impl_->timers.clear();
        any = impl_->transitions.clear() || any;
        if (!impl_->hooks.empty()) {
            std::vector<std::shared_ptr<Impl::Hook>> old;
            // Emptied first, so that a destructor adding or removing a hook does not touch a
            // vector that is being destroyed.
            old.swap(impl_->hooks);
            any = true;
        }
        if (!impl_->events.entries_.empty()) {
            impl_->events.clear();
            any = true;
        }
        if (!any) break;
    }
}

Runtime& Runtime::current() {
    auto& live = liveRuntimes();
    if (live.empty()) throw LogicError("no runtime exists");
    return *live.back();
}

bool Runtime::exists() { return !liveRuntimes().empty(); }

Clock& Runtime::clock() { return *impl_->clock; }
ManualClock* Runtime::manualClock() { return impl_->manual; }
double Runtime::nowMs() const { return impl_->clock->nowMs(); }
std::int64_t Runtime::epochSeconds() const { return impl_->clock->epochSeconds(); }
double Runtime::frameIntervalMs() const { return impl_->interval; }
Timers& Runtime::timers() { return impl_->timers; }
Transitions& Runtime::transitions() { return impl_->transitions; }
EventDispatcher& Runtime::events() { return impl_->events; }

Runtime::HookId Runtime::addFrameHook(int order, std::function<void(double frameTimeMs)> hook) {
    auto h = std::make_shared<Impl::Hook>(Impl::Hook{impl_->nextHook++, order, std::move(hook)});
    auto& hooks = impl_->hooks;
    // upper_bound places a new hook after those of equal order: adding 0 to -5, 0, 10 puts it
    // between 0 and 10.
    auto at = std::upper_bound(hooks.begin(), hooks.end(), order,
                               [](int o, const std::shared_ptr<Impl::Hook>& x) { return o < x->order; });
    hooks.insert(at, h);
    return h->id;
}

void Runtime::removeFrameHook(HookId id) {
    auto& hooks = impl_->hooks;
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;  // a frame in progress holds its own list
            hooks.erase(it);
            return;
        }
    }
}

void Runtime::sendEnterFrame(double now) {
    // Saves building the JSON payload every frame when nobody listens.
    if (!impl_->events.hasListeners(event::ENTER_FRAME)) return;
    impl_->events.dispatchEvent(Event{event::ENTER_FRAME,
                                      {{"time", now}, {"frame", impl_->frames}}});
}

void Runtime::framePass(double now) {
    impl_->timers.fireDue(now);
    impl_->transitions.step(now);
    // Counted before the hooks run, so the first "enterFrame" carries frame 1.
    ++impl_->frames;
    const auto hooks = impl_->hooks;  // hooks added or removed meanwhile take effect next frame
    bool sent = false;
    for (const auto& h : hooks) {
        // With hooks of order -10, 0 and 5, the event goes out after the first and before the
        // second. If no hook has order 0 or above, it is sent after the loop.
        if (!sent && h->order >= ENTER_FRAME_ORDER) {
            sendEnterFrame(now);
            sent = true;
        }
        // The copied list shares its hooks with the original, so one removed earlier in this pass
        // is skipped at once.
        if (h->removed || !h->fn) continue;
        guarded([&] { h->fn(now); }, "frame hook");
    }
    if (!sent) sendEnterFrame(now);
}

void Runtime::step() { framePass(nowMs()); }

void Runtime::advance(double ms) {
    ManualClock* manual = impl_->manual;
    if (!manual) throw LogicError("advance() needs the manual clock");
    // Written as !(ms >= 0) so that NaN is refused too.
    if (!(ms >= 0) || !std::isfinite(ms)) throw std::invalid_argument("advance() needs a finite time >= 0");
    const double target = manual->nowMs() + ms;
    // Boundaries passed while the clock was set by hand are dropped, as the real loop drops
    // frames it missed.
    while (impl_->frameTime(impl_->nextFrame) < manual->nowMs()) ++impl_->nextFrame;
    bool frameAtTarget = false;
    for (;;) {
        const double deadline = impl_->timers.nextDeadline();
        const double boundary = impl_->frameTime(impl_->nextFrame);
        // The earlier of the next timer and the next frame, but not before the present: an overdue
        // timer fires now instead of turning the clock back.
        const double stop = std::max(std::min(deadline, boundary), manual->nowMs());
        if (stop > target) break;
        manual->set(stop);
        // A frame wins a tie, as framePass() fires the due timers itself. At 30 frames per second
        // from 0, advance(50) with a timer at 40 runs a frame at 33.3, fires the timer at 40, and
        // stops because 66.7 lies past the target.
        if (boundary <= stop) {
            // Moved on before the pass, so that a callback calling advance() does not run this
            // frame a second time.
            ++impl_->nextFrame;
            framePass(stop);
            frameAtTarget = stop == target;
        } else {
            impl_->timers.fireDue(stop);
        }
    }
    if (manual->nowMs() < target) manual->set(target);  // a nested advance() may have gone further
    // When the last frame fell exactly on the target, timers and transitions have already run for
    // that time.
    if (!frameAtTarget) {
        impl_->timers.fireDue(target);
        impl_->transitions.step(target);
    }
}

void Runtime::advanceFrames(int n) {
    ManualClock* manual = impl_->manual;
    if (!manual) throw LogicError("advanceFrames() needs the manual clock");
    // The distance is worked out anew each round, since callbacks may move the clock. From 40 ms
    // at 30 frames per second, boundary 1 (33.3) is skipped and the first move goes to 66.7.
    for (int i = 0; i < n; ++i) {
        while (impl_->frameTime(impl_->nextFrame) < manual->nowMs()) ++impl_->nextFrame;
        advance(impl_->frameTime(impl_->nextFrame) - manual->nowMs());
    }
}

void Runtime::run(double limitMs) {
    if (impl_->manual) throw LogicError("run() needs the real clock");
    using namespace std::chrono;
    const double start = nowMs();
    double next = start;
    while (!impl_->quit) {
        const double now = nowMs();
        if (limitMs >= 0 && now - start >= limitMs) break;
        framePass(now);
        // Counted from the previous due time, so a slightly late frame is made up for. With an
        // interval of 33.3, a first frame taking 50 ms leaves next at 33.3 and the second starts
        // at once; one taking 100 ms is too far behind and next becomes 100.
        next += impl_->interval;
        const double after = nowMs();
        if (next < after - impl_->interval) next = after;  // far behind: drop the missed frames
        double wake = next;
        // Wakes at the time limit even if it falls before the next frame.
        if (limitMs >= 0) wake = std::min(wake, start + limitMs);
        if (wake > after && !impl_->quit)
            std::this_thread::sleep_until(steady_clock::now() + duration<double, std::milli>(wake - after));
    }
}

void Runtime::quit() { impl_->quit = true; }
bool Runtime::quitting() const { return impl_->quit; }

bool Runtime::guard(const std::function<void()>& fn, const char* where) {
    return guarded([&] {
        // An empty function counts as success.
        if (fn) fn();
    }, where);
}

std::string Runtime::stackTrace(int skip) {
    void* frames[64];
    // At most 64 frames are captured, this function's own included.
    const int n = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, n);
    std::string out;
    for (int i = skip + 1; i < n; ++i) {  // +1: this function
        // backtrace_symbols returns null when it cannot allocate; raw addresses are printed then.
        if (symbols) {
            out += describeFrame(symbols[i]);
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%p", frames[i]);
            out += buf;
        }
        out += '\n';
    }
    // One block holds the array and its strings, so a single free releases both.
    std::free(symbols);
    return out;
}

void Runtime::reportCurrentException(const char* where) {
    std::string message = "unknown exception";
    std::string trace;
    if (std::current_exception()) {
        try {
            // Rethrown to learn its type; the exception stays current for the caller's catch
            // block.
            throw;
        } catch (const std::exception& e) {
            message = e.what();
            // A cross-cast: it finds the stack in an exception that derives from both
            // std::exception and StackTraced.
            if (const auto* traced = dynamic_cast<const StackTraced*>(&e)) trace = traced->raisedAt();
        } catch (...) {
        }
    }
    // Exceptions that carry no stack of their own get the guard's.
    if (trace.empty()) trace = stackTrace(1);
    bool handled = false;
    if (impl_->reporting == 0) {
        // Observers see every error, handled or not; they must not throw.
        const auto observers = impl_->errorObservers;
        for (const auto& [id, fn] : observers) {
            try {
                (*fn)();
            } catch (...) {
            }
        }
    }
    if (impl_->reporting == 0) {  // an error inside an "unhandledError" listener goes to stderr
        ++impl_->reporting;
        try {
            // The dispatcher guards each listener, so one that throws comes back into this
            // function with `reporting` at 1 and is printed without a new event.
            handled = impl_->events.dispatchEvent(
                Event{event::UNHANDLED_ERROR, {{"errorMessage", message}, {"stackTrace", trace}}});
        } catch (...) {
        }
        --impl_->reporting;
    }
    if (!handled)
        std::fprintf(stderr, "unhandled error in %s: %s\n%s", where ? where : "callback", message.c_str(),
                     trace.c_str());
}

}  // namespace platform

namespace platform {

std::uint64_t Runtime::addErrorObserver(std::function<void()> fn) {
    const auto id = impl_->nextErrorObserver++;
    impl_->errorObservers.emplace_back(id, std::make_shared<std::function<void()>>(std::move(fn)));
    return id;
}

// An unknown id changes nothing. An observer removed while a report is under way may still be
// called in that report, which walks its own copy.
void Runtime::removeErrorObserver(std::uint64_t id) {
    auto& list = impl_->errorObservers;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; }), list.end());
}

}  // namespace platform
