/*
 * Plays the end-turn button's change from one state to another. create() only records the two
 * states; run() joins them into a name and picks one of three courses: a still that calls back at
 * once, a first part followed by a second one, or a single sprite played once. The second part is
 * made only when the first has ended, and a transition can itself be a part of another.
 */
#include "game/view/effect/combat/endTurn/Transitions.h"

#include "game/view/effect/Registry.h"

namespace game::view::effect::combat::endTurn {

namespace {
std::shared_ptr<Sprite> once(const char* sheet, int count, double time) {
    return Sprite::create(sheet, {{"count", count}, {"time", time}, {"loopCount", 1}}, 2);
}
// A state other than the two turns counts as "noAction".
std::string sheetState(const std::string& s) {
    if (s == "PlayerTurn") return "playerTurn";
    if (s == "EnemyTurn") return "enemyTurn";
    return "noAction";
}
}  // namespace

// The registrar at the end of the file lists the same six pairs separately, so a change to one
// list has to be made in the other.
const std::vector<std::string>& Transition::classNames() {
    static const std::vector<std::string> names{"EnemyTurnToPlayerTurn", "NoActionToEnemyTurn", "PlayerTurnToEnemyTurn",
                                                "PlayerTurnToNoAction", "EnemyTurnToNoAction", "NoActionToPlayerTurn"};
    return names;
}

std::shared_ptr<Transition> Transition::create(const std::string& from, const std::string& to) {
    auto t = platform::makeDisplayObject<Transition>();
    t->from_ = from;
    t->to_ = to;
    t->className_ = "game.view.effect.combat.endTurn." + from + "To" + to;
    return t;
}

// Children are numbered from 1. Only direct children that are sprites are returned; those inside a
// nested transition are not.
std::vector<std::shared_ptr<Sprite>> Transition::sprites() const {
    std::vector<std::shared_ptr<Sprite>> out;
    for (int i = 1; i <= numChildren(); ++i)
        if (auto s = std::dynamic_pointer_cast<Sprite>(child(i))) out.push_back(s);
    return out;
}

void Transition::run(std::function<void()> callback, bool random) {
    // The callbacks made below are handed to this group's own children. A strong pointer in them
    // would make the group keep itself alive.
    std::weak_ptr<Transition> weak = std::static_pointer_cast<Transition>(shared_from_this());
    const std::string pair = from_ + "To" + to_;
    if (pair == "NoActionToPlayerTurn") {
        // The button's player-turn still.
        auto still = Sprite::create("combat.endTurn.playerTurn2noAction", {{"count", 1}, {"time", 1000}, {"loopCount", 0}}, 2);
        insert(still);
        still->run(nullptr, random);
        if (callback) callback();
        return;
    }
    // The one-shot part calls back; then the looping part goes on top.
    auto chain = [weak, callback, random](std::function<std::shared_ptr<platform::DisplayObject>()> next) {
        // Builds the callback for the end of the first part. The caller is told first and may drop
        // or remove the transition in response, so the object is checked again before the next
        // part is created and inserted. That part runs without a callback, which keeps the caller
        // from being told twice.
        return [weak, callback, random, next] {
            if (callback) callback();
            auto self = weak.lock();
            if (!self || self->isRemoved()) return;
            auto part = next();
            self->insert(part);
            if (auto s = std::dynamic_pointer_cast<Sprite>(part)) s->run(nullptr, random);
            else if (auto t = std::dynamic_pointer_cast<Transition>(part)) t->run(nullptr, random);
        };
    };
    if (pair == "PlayerTurnToNoAction") {
        // Both parts keep 40 ms a frame: 21 frames in 840 and 32 in 1280.
        auto first = once("combat.endTurn.playerTurn2noAction", 21, 840);
        insert(first);
        first->run(chain([] {
                       return Sprite::create("combat.endTurn.noActionLoop", {{"count", 32}, {"time", 1280}, {"loopCount", 0}}, 2);
                   }),
                   random);
        return;
    }
    if (pair == "EnemyTurnToNoAction") {
        // Goes by way of the player's turn: 29 frames in 1160 ms, then the caller's callback, then
        // the nested PlayerTurnToNoAction, which ends in its own loop.
        auto first = Transition::create("EnemyTurn", "PlayerTurn");
        insert(first);
        first->run(chain([] { return Transition::create("PlayerTurn", "NoAction"); }), random);
        return;
    }
    // A single sprite: "<from>2<to>".
    const int count = pair == "EnemyTurnToPlayerTurn" ? 29 : 22;
    // EnemyTurn to PlayerTurn gives combat.endTurn.enemyTurn2playerTurn with 29 * 40 = 1160 ms;
    // the other pairs that get here have 22 frames and 880 ms.
    const std::string sheet = "combat.endTurn." + sheetState(from_) + "2" + sheetState(to_);
    auto s = Sprite::create(sheet, {{"count", count}, {"time", count * 40}, {"loopCount", 1}}, 2);
    insert(s);
    s->run(std::move(callback), random);
}

namespace {
struct Registrar {
    Registrar() {
        const std::vector<std::pair<std::string, std::string>> pairs{{"EnemyTurn", "PlayerTurn"}, {"NoAction", "EnemyTurn"},
                                                                     {"PlayerTurn", "EnemyTurn"}, {"PlayerTurn", "NoAction"},
                                                                     {"EnemyTurn", "NoAction"},   {"NoAction", "PlayerTurn"}};
        // The lambda copies both names, because the list of pairs is gone once this constructor
        // returns.
        for (const auto& [from, to] : pairs)
            registerEffect("combat.endTurn." + from + "To" + to,
                           [from = from, to = to](const std::string&) -> std::shared_ptr<platform::DisplayObject> { return Transition::create(from, to); });
    }
} registrar;
}  // namespace

}  // namespace game::view::effect::combat::endTurn
