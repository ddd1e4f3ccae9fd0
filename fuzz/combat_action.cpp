// Fuzzes the combat action queue with server "action" messages: each input line is one message
// (JSON, or garbage), read by the queue and run against the combat models of a fixed snapshot and a
// recording screen. A line starting with "~" moves the clock 1 s; a line "!" holds the attack
// animations (a view that never completes), "?" releases one of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/helper/errorReport.h"
#include "game/controller/combat/Queue.h"
#include "connection/Socket.h"
#include "game/model/Combat.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/TimerQueue.h"
#include "support/combat/FakeScreen.h"

namespace {

const char* SNAPSHOT = R"({
  "characterNr": 2, "characterTurn": "2", "round": 2,
  "additionalData": {"maxTurnDuration": 30},
  "characters": {
    "1": {"info": {"npcId": 3, "heroId": 0, "hp": 20, "hpBase": 20, "hpMax": 20, "level": 2, "mana": 4},
          "cardsLeft": 5, "cardsActive": {"2": {"cardId": 1, "hp": 3, "damage": 1}, "5": {"cardId": 2, "hp": 1}},
          "cardsPoolSelection": {"1": true, "2": true}},
    "2": {"info": {"name": "x", "npcId": 0, "heroId": 1, "hp": 20, "hpBase": 20, "hpMax": 20, "level": 2, "mana": 6},
          "cardsLeft": 7, "cardsActive": {"1": {"cardId": 3, "hp": 2}, "3": {"cardId": 4, "hp": 5}},
          "spells": {"1": {"spellId": 1, "mana": 2, "targetType": "single"}},
          "cardsPoolSelection": {"1": {"cardId": 5, "mana": 1}, "3": {"cardId": 6, "mana": 9}}}
  }
})";

// Moves the manual clock `ms` forward from deadline to deadline: timers fire at their exact times,
// but the frames between them are skipped (nothing here draws). With `untilIdle` it stops as soon
// as no timer is pending.
void moveClock(platform::Runtime& runtime, double ms, bool untilIdle) {
    auto& timers = static_cast<platform::TimerQueue&>(runtime.timers());
    platform::ManualClock& clock = *runtime.manualClock();
    const double target = clock.nowMs() + ms;
    int passes = 0;  // zero-delay firings that queue others run a bounded number of passes
    for (;;) {
        if (untilIdle && timers.pendingCount() == 0) return;
        const double deadline = timers.nextDeadline();
        if (deadline > target && (!timers.hasQueued() || ++passes > 64)) break;
        clock.set(std::max(clock.nowMs(), std::min(deadline, target)));
        runtime.advance(0);
    }
    clock.set(target);
    runtime.advance(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::Runtime runtime{{.manualClock = true}};
    static bool quiet = [] {
        core::helper::errorReport::setReporter([](auto, const std::string&, const nlohmann::json&) {});
        return true;
    }();
    (void)quiet;
    static const nlohmann::json snapshot = nlohmann::json::parse(SNAPSHOT);
    auto& combat = game::model::Combat::instance();
    combat.ownedHero = nullptr;
    combat.init(snapshot);
    auto scene = std::make_shared<testsupport::combat::FakeScene>();
    scene->buildSides(combat);
    scene->rec->defaultDelay = 50;
    scene->rec->delays["animateDraw"] = 0;
    auto queue = game::controller::combat::Queue::create();
    queue->activate(scene);

    const char* p = reinterpret_cast<const char*>(data);
    const char* const end = p + size;
    for (;;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const std::string_view line(p, static_cast<std::size_t>((nl ? nl : end) - p));
        if (line.substr(0, 1) == "~") moveClock(runtime, 1000, false);
        else if (line == "!") scene->rec->hold("animateAttack");
        else if (line == "?") scene->rec->release("animateAttack");
        else if (auto actions = platform::json::parseBounded(line, {.maxBytes = connection::Socket::MAX_LINE_BYTES}))
            queue->addActions(scene, *actions);  // a line the socket refuses never reaches the queue
        if (!nl) break;
        p = nl + 1;
    }
    // As long as work is pending, but no longer than the fixed times the animations and the
    // timeouts need at most.
    moveClock(runtime, 4000, true);
    while (scene->rec->release("animateAttack")) {
    }
    moveClock(runtime, 4000, true);
    queue->clear();
    queue.reset();
    scene->rec->dropPending();
    scene.reset();
    combat.clear();
    moveClock(runtime, 20000, true);
    // Nothing of this input stays for the next one.
    runtime.timers().cancelAll();
    runtime.transitions().cancelAll();
    return 0;
}
