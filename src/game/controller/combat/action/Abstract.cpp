/*
 * Carries the shared course of a combat action: finding its side and card, running the type's
 * `_process` either at add time or when its turn comes, and cancelling its timers. A queued action
 * looks up its card in `process()` and hands the callback on. An instant one does both in
 * `onAdd()`, and its `process()` only polls `done_` until the work is over, so `onAdd()` must come
 * first. The timers of an action share one tag, which lets `clear()` and the destructor cancel
 * them together.
 */
#include "game/controller/combat/action/Abstract.h"

#include "core/helper.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::controller::combat::action {

Abstract::Abstract(const screen::ScenePtr& scene, const nlohmann::json& record)
    : data(record), combatScene(scene), timerTag_("combatAction." + core::helper::generateId()) {
    if (auto it = record.find("id"); it != record.end()) id = *it;
    instant_ = game::model::isTrue(record, "instant");
    if (auto nr = record.find("characterNr"); nr != record.end()) {
        characterModel = game::model::Combat::instance().getCharacter(*nr);
        if (characterModel && combatScene) characterView = combatScene->getCharacter(characterModel->group);
    }
}

Abstract::~Abstract() {
    // Covers an action dropped without clear(); the Runtime test keeps the destructor from
    // reaching for the timers once the platform is gone.
    if (hasTimers_ && platform::Runtime::exists()) core::timer().cancel(timerTag_);
}

nlohmann::json Abstract::describe() const {
    return {{"actionName", game::model::Reader(data, "action").text("actionName")}, {"record", data}};
}

bool Abstract::lookUpCard() {
    // Without characterNr the type's work runs with null side pointers, so such a type must not
    // rely on them.
    if (!data.contains("characterNr")) return true;
    if (!characterModel || !characterView) {
        core::helper::debug::print("Combat action without its side, skipped: " + data.dump());
        return false;
    }
    if (!data.contains("cardIndex")) return true;
    auto area = characterView->battlefieldArea();
    auto index = game::model::toNumber(data["cardIndex"]);
    cardView = area && index ? area->getCard(static_cast<int>(*index)) : nullptr;
    if (!cardView) return false;
    cardModel = cardView->model();
    return cardModel != nullptr;
}

void Abstract::onAdd() {
    if (instant_) {
        if (!lookUpCard()) {
            // Marked done although nothing ran, otherwise the poll in process() would never call
            // back.
            done_ = true;
        } else {
            auto self = shared_from_this();
            _process(queue::once([self] { self->done_ = true; }, [self] { return self->describe(); }));
        }
    }
    _onAdd();
}

void Abstract::process(Callback callback) {
    if (instant_) {
        // Weak, so that the repeating timer does not keep the action alive.
        std::weak_ptr<Abstract> weak = weak_from_this();
        // Shared because the lambda is built before performWithDelay returns the id.
        auto poll = std::make_shared<core::TaggedTimer::TimerId>();
        *poll = core::timer().performWithDelay(
            INSTANT_POLL_MS,
            [weak, poll, callback](const platform::TimerEvent&) {
                auto self = weak.lock();
                if (!self || !self->done_) return;
                // Cancelled first, so that one finish gives one callback. Work that ends 450 ms
                // after process() is noticed at the third tick, at 600 ms.
                core::timer().cancel(*poll);
                callback();
            },
            0, timerTag_);
        hasTimers_ = true;
        return;
    }
    // A skipped action still calls back, which lets the queue go on.
    if (!lookUpCard()) {
        callback();
        return;
    }
    _process(std::move(callback));
}

void Abstract::clear() {
    cleared = true;
    if (hasTimers_) core::timer().cancel(timerTag_);
    hasTimers_ = false;
    combatScene.reset();
    characterModel.reset();
    characterView.reset();
    cardModel.reset();
    cardView.reset();
}

double Abstract::number(const char* key, double absent) const {
    return game::model::numberField(data, key).value_or(absent);
}

std::optional<std::string> Abstract::text(const char* key) const {
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

const nlohmann::json& Abstract::field(const char* key) const {
    // Static, so the returned reference stays valid when the key is missing.
    static const nlohmann::json none;
    auto it = data.find(key);
    return it == data.end() ? none : *it;
}

std::shared_ptr<screen::Field> Abstract::sideField(int field) const {
    auto area = characterView ? characterView->battlefieldArea() : nullptr;
    return area ? area->getField(field) : nullptr;
}

bool Abstract::isLocalPlayer() const { return characterModel && characterModel->group == 1; }

void Abstract::after(double ms, std::function<void()> fn, int iterations) {
    hasTimers_ = true;
    core::timer().performWithDelay(ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, iterations,
                                   timerTag_);
}

}  // namespace game::controller::combat::action
