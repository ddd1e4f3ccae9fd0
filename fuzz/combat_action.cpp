// Fuzzes the combat action queue with server "action" messages: each input line is one message
// (JSON, or garbage), read by the queue and run against the combat models of a fixed snapshot and a
// recording screen. A line starting with "~" moves the clock 1 s; a line "!" holds the attack
// animations (a view that never completes), "?" releases one of them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/helper/errorReport.h"
#include "game/controller/combat/Queue.h"
#include "connection/Socket.h"
#include "game/model/Combat.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/Runtime.h"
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

    std::string line;
    for (std::size_t i = 0; i <= size; ++i) {
        const char c = i < size ? static_cast<char>(data[i]) : '\n';
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        if (line.rfind("~", 0) == 0) runtime.advance(1000);
        else if (line == "!") scene->rec->hold("animateAttack");
        else if (line == "?") scene->rec->release("animateAttack");
        else if (auto actions = platform::json::parseBounded(line, {.maxBytes = connection::Socket::MAX_LINE_BYTES}))
            queue->addActions(scene, *actions);  // a line the socket refuses never reaches the queue
        line.clear();
    }
    runtime.advance(4000);
    while (scene->rec->release("animateAttack")) {
    }
    runtime.advance(4000);
    queue->clear();
    queue.reset();
    scene->rec->dropPending();
    scene.reset();
    combat.clear();
    runtime.advance(20000);
    return 0;
}
