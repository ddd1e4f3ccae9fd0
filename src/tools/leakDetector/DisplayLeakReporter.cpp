/*
 * Turns key releases into calls on runner_ and prints what comes back. The kinds left over are
 * printed at once when a run stops, while leaks arrive later through onLeakCheck, after the grace
 * time. testObject_ holds a strong reference to the last test object, which makes it possible to
 * produce a leak on purpose.
 */
#include "tools/leakDetector/DisplayLeakReporter.h"

#include "core/helper.h"
#include "core/widget/Text.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace tools::leakDetector {
namespace {
void print(const std::string& text) {
    core::helper::debug::print(text);
}
}  // namespace

DisplayLeakReporter::DisplayLeakReporter(double graceMs) : runner_(graceMs) {
    // The listener captures this, so it must not outlive the reporter; its id is kept for the
    // destructor to remove it.
    listener_ = platform::Runtime::current().events().addEventListener(platform::event::KEY, [this](const platform::Event& e) {
        if (e.data.value("phase", "") == "up") onKey(e.data.value("keyName", ""));
        return false;
    });
    runner_.onLeakCheck = [](const std::vector<Leak>& leaks) {
        for (const auto& leak : leaks) print("[DisplayLeakRunner] Leak: " + leak.identity + " removed but still referenced");
    };
    print("[DisplayLeakRunner] Info: a -> start leak runner");
    print("[DisplayLeakRunner] Info: d -> stop leak runner");
    print("[DisplayLeakRunner] Info: t -> create a rectangle test object");
    print("[DisplayLeakRunner] Info: z -> create a core.widget.Text test object");
    print("[DisplayLeakRunner] Info: r -> remove last test object");
}

DisplayLeakReporter::~DisplayLeakReporter() {
    if (platform::Runtime::exists()) {
        platform::Runtime::current().events().removeEventListener(listener_);
    }
}

void DisplayLeakReporter::start() {
    print("[DisplayLeakRunner] Info: start display leak runner");
    runner_.start();
}

void DisplayLeakReporter::onKey(const std::string& keyName) {
    if (keyName == "a") {
        start();
    } else if (keyName == "t") {
        auto rect = platform::Rect::create(100, 100);
        rect->x = 10;
        rect->y = 10;
        rect->setFillColor(1, 0, 0, 1);
        // Replaces the previous test object's reference without removing that object from the
        // display.
        testObject_ = rect;
        print("[DisplayLeakRunner] Info: create rect: " + DisplayLeakRunner::identityOf(*rect));
    } else if (keyName == "z") {
        testObject_ = core::widget::Text::create("TestText");
        print("[DisplayLeakRunner] Info: create core.widget.Text: " + DisplayLeakRunner::identityOf(*testObject_));
    } else if (keyName == "r") {
        if (!testObject_) return;
        print("[DisplayLeakRunner] Info: remove last test object: " + DisplayLeakRunner::identityOf(*testObject_));
        // Only the display lets go here; testObject_ keeps its reference. Pressing a, t, r, d in
        // that order therefore reports the rectangle as a leak once the grace time is over, unless
        // another test object replaces it before then.
        testObject_->removeSelf();
    } else if (keyName == "d") {
        print("[DisplayLeakRunner] Info: stop display leak runner");
        // A second "d" without a new start gets the kept table and prints it again, with no new
        // leak check.
        auto table = runner_.stop();
        // No table exists until a run has been started.
        if (!table) return;
        for (const auto& [kind, objects] : *table)
            print("Display objects <" + kind + ">: " + std::to_string(objects.size()));
    }
}

}  // namespace tools::leakDetector
