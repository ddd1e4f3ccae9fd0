/*
 * Test doubles for a combat scene that turn each requested animation into a log line and a
 * completion the test can time. A scene owns one recorder and shares it with its sides, and
 * through them with hands, avatars, spell bars, fields and cards, so the log gives one order
 * across the whole screen. The views pass an operation name, a text and a completion to the
 * recorder, which decides when the completion runs. Sides exist only after buildSides, which also
 * subscribes each battlefield area to its character's cards. Calls without a completion are logged
 * directly or, for the turn timer, stored.
 */
#pragma once
// A recording stand-in for the combat screen on the manual clock. Every operation is logged with the
// clock time ("side1.animateDraw(2)"); an animating operation completes after the delay set for its
// name (none: at once), or, when its name is held, only on release(). The battlefield areas observe
// the combat model as the real views do: a card put on a field gets a new card view (the replaced
// one is kept until removeOldCard), a card taken off loses its view.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/TaggedTimer.h"
#include "game/controller/combat/Screen.h"
#include "game/model/Combat.h"
#include "platform/runtime/Runtime.h"

namespace testsupport::combat {

namespace screen = game::controller::combat::screen;

// Holds and delays are keyed by the bare operation name, not by the object. Holding
// "animateImpact" therefore holds it for cards, fields, avatars and the battlefield alike, and the
// log text is what tells them apart.
class Recorder {
public:
    struct Call {
        // Milliseconds on the runtime clock at the moment of the call, not of the completion.
        double at;
        std::string text;
    };

    // Delay in ms of an operation by name (such as "animateDraw"); absent: defaultDelay.
    std::map<std::string, double> delays;
    // Zero or less means the completion runs synchronously, before the requesting view method
    // returns.
    double defaultDelay = 0;
    std::vector<Call> calls;

    // A held name stays held: release() completes one waiting call but does not lift the hold, so
    // later calls of that operation queue up too.
    void hold(const std::string& op) { held_.insert(op); }
    // A faulty view: the operation calls its completion twice.
    void completeTwice(const std::string& op) { twice_.insert(op); }
    // Completes the oldest pending call of that operation; false when none waits.
    bool release(const std::string& op) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->first != op) continue;
            // The completion is moved out and its entry erased before it runs, because it may
            // start another held animation or call release() again. Either would change pending_
            // and invalidate the iterator.
            auto done = std::move(it->second);
            pending_.erase(it);
            if (done) done();
            return true;
        }
        return false;
    }
    std::size_t pendingCount() const { return pending_.size(); }
    // Drops the held completions uncalled, as a removed view does.
    void dropPending() { pending_.clear(); }

    // Reads the time from the current runtime, so a runtime must be in place before any view
    // operation is called.
    void log(const std::string& text) { calls.push_back({platform::Runtime::current().nowMs(), text}); }
    // Logs the call and schedules its completion.
    void animate(const std::string& op, const std::string& text, screen::Done done) {
        log(text);
        // The hold is checked first, so a held operation ignores its delay and any completeTwice
        // setting, and its completion runs just once on release().
        if (held_.count(op)) {
            pending_.emplace_back(op, std::move(done));
            return;
        }
        if (twice_.count(op)) {
            // The wrapper needs its own copy of the original completion, since done is about to be
            // overwritten with the wrapper itself.
            auto inner = done;
            done = [inner] {
                if (inner) inner();
                if (inner) inner();
            };
        }
        // An explicit entry wins over the default even when it is zero. With defaultDelay 50 and
        // delays["animateDraw"] = 0, a draw completes at once while an animateHeal without an
        // entry waits 50 ms.
        auto it = delays.find(op);
        double delay = it != delays.end() ? it->second : defaultDelay;
        if (delay <= 0) {
            if (done) done();
            return;
        }
        core::timer().performWithDelay(
            delay, [done](const platform::TimerEvent&) { if (done) done(); }, 1, "fakeCombatScreen");
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.text);
        return out;
    }
    // The time of the first call with that text, or -1.
    double timeOf(const std::string& text) const {
        // The text must match exactly, prefix and arguments included, as in
        // "side1.animateDraw(2)".
        for (const auto& c : calls)
            if (c.text == text) return c.at;
        return -1;
    }

private:
    // Operation names, not log texts; nothing here removes a name once it is added.
    std::set<std::string> held_, twice_;
    // Kept in call order across all operations, so release() finds the oldest entry of a name by
    // scanning from the front.
    std::deque<std::pair<std::string, screen::Done>> pending_;
};

using RecorderPtr = std::shared_ptr<Recorder>;

// An absent effect is logged as "none", so an effect really named "none" would give the same log
// text.
inline std::string effectText(const std::optional<std::string>& effect) { return effect ? *effect : "none"; }

// A card view tied to one model card for its whole life; a new card on the field gets a new view
// instead of an update. Its prefix has the form "side1.field2.card", so the log names the slot but
// not which card stood there.
class FakeCard : public screen::BattlefieldCard {
public:
    FakeCard(RecorderPtr r, std::string name, std::shared_ptr<game::model::card::combat::Active> m)
        : rec(std::move(r)), prefix(std::move(name)), model_(std::move(m)) {}
    RecorderPtr rec;
    std::string prefix;
    // Set directly by the test; no animation changes it.
    bool attacking = false;

    std::shared_ptr<game::model::card::combat::Active> model() const override { return model_; }
    bool isAttacking() const override { return attacking; }
    void animateImpact(const std::optional<std::string>& effect, screen::Done done) override {
        rec->animate("animateImpact", prefix + ".animateImpact(" + effectText(effect) + ")", std::move(done));
    }
    void animateDamage(double damage, screen::Done done) override {
        rec->animate("animateDamage", prefix + ".animateDamage(" + num(damage) + ")", std::move(done));
    }
    void animateHeal(double heal, screen::Done done) override {
        rec->animate("animateHeal", prefix + ".animateHeal(" + num(heal) + ")", std::move(done));
    }
    // There is no completion to pass on, so this can be neither held nor delayed.
    void animateStunResis() override { rec->log(prefix + ".animateStunResis()"); }
    void animateTriggerHighlight(screen::Done done) override {
        rec->animate("animateTriggerHighlight", prefix + ".animateTriggerHighlight()", std::move(done));
    }
    void animateSpawn(const std::string& effect, screen::Done done) override {
        rec->animate("animateSpawn", prefix + ".animateSpawn(" + effect + ")", std::move(done));
    }
    void animateDeath(const std::optional<std::string>& effect, screen::Done done) override {
        rec->animate("animateDeath", prefix + ".animateDeath(" + effectText(effect) + ")", std::move(done));
    }
    void addDecoration(const std::string& type, screen::Done done, bool hide) override {
        rec->animate("addDecoration", prefix + ".addDecoration(" + type + (hide ? ",hidden" : "") + ")", std::move(done));
    }
    void removeDecoration(const std::string& type, screen::Done done) override {
        rec->animate("removeDecoration", prefix + ".removeDecoration(" + type + ")", std::move(done));
    }
    // Shortens the six decimals of std::to_string so that expected texts stay readable: "2.500000"
    // becomes "2.5", and "10.000000" becomes "10." and then "10". Stripping stops at the point, so
    // zeros of the whole part survive. Values are rounded to six decimals, so 0.0000001 logs as
    // "0".
    static std::string num(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

private:
    std::shared_ptr<game::model::card::combat::Active> model_;
};

class FakeField : public screen::Field {
public:
    FakeField(RecorderPtr r, std::string name) : rec(std::move(r)), prefix(std::move(name)) {}
    RecorderPtr rec;
    std::string prefix;
    // The view now on the field, and the one it replaced; either may be null. The area fills both,
    // and only removeOldCard clears oldCard.
    std::shared_ptr<FakeCard> card, oldCard;
    std::optional<std::string> effect;

    std::shared_ptr<screen::BattlefieldCard> getCard() const override { return card; }
    void animateImpact(const std::optional<std::string>& e, screen::Done done) override {
        rec->animate("animateImpact", prefix + ".animateImpact(" + effectText(e) + ")", std::move(done));
    }
    void addEffect(const std::string& type, screen::Done done, bool hide) override {
        // The state changes at the call, before the animation completes, so a test holding
        // "addEffect" already sees the new effect. The hide flag shows up only in the log text.
        effect = type;
        rec->animate("addEffect", prefix + ".addEffect(" + type + (hide ? ",hidden" : "") + ")", std::move(done));
    }
    void removeEffect(screen::Done done) override {
        effect.reset();
        rec->animate("removeEffect", prefix + ".removeEffect()", std::move(done));
    }
    // Logged even when there is no old card to drop.
    void removeOldCard() override {
        rec->log(prefix + ".removeOldCard()");
        oldCard.reset();
    }
    screen::Point getGlobalCenterCoords() const override { return {0, 0}; }
};

// Fields are numbered 1 to 5 and are created once with the area; only the card views inside them
// come and go with the model.
class FakeArea : public screen::BattlefieldArea {
public:
    FakeArea(RecorderPtr rec, const std::string& name) {
        for (int i = 1; i <= 5; ++i)
            fields[i] = std::make_shared<FakeField>(rec, name + ".field" + std::to_string(i));
    }
    ~FakeArea() override {
        // The subscriptions capture this, so they must be gone before the area is. Holding the
        // model as a shared pointer keeps the card collection alive for this call.
        if (model_) model_->battlefieldArea.cards.unsubscribe(this);
    }
    // Shows the model's cards and follows its changes.
    void observe(const std::shared_ptr<game::model::combat::character::Abstract>& model) {
        // Meant to be called once per area, since the destructor unsubscribes only from the model
        // stored last.
        model_ = model;
        auto& cards = model->battlefieldArea.cards;
        // Cards already on the battlefield get their views here, because the subscription is made
        // only afterwards.
        for (const auto& [i, c] : cards.get()) put(i, c);
        cards.subscribeAdd([this](const auto& c, int i) { put(i, c); }, this);
        cards.subscribeRemove([this](const auto&, int i) {
            // The count check keeps operator[] from inserting a null field for an unknown index.
            // Only the current view is dropped; a replaced one in oldCard stays.
            if (fields.count(i)) fields[i]->card.reset();
        }, this);
    }
    std::shared_ptr<screen::Field> getField(int field) const override {
        auto it = fields.find(field);
        return it == fields.end() ? nullptr : it->second;
    }
    std::shared_ptr<screen::BattlefieldCard> getCard(int field) const override {
        auto it = fields.find(field);
        return it == fields.end() ? nullptr : it->second->card;
    }
    // Gives tests the concrete fake. Unlike getCard, which returns null for an unknown field, this
    // throws std::out_of_range; an empty field still gives null.
    std::shared_ptr<FakeCard> card(int field) const { return fields.at(field)->card; }

    std::map<int, std::shared_ptr<FakeField>> fields;

private:
    void put(int i, const std::shared_ptr<game::model::card::combat::Active>& c) {
        auto it = fields.find(i);
        // An index without a field or a null card is ignored, leaving the present view as it is.
        if (it == fields.end() || !c) return;
        auto& f = *it->second;
        // Only a view still present moves to oldCard. If the slot was emptied first, oldCard keeps
        // whatever it held before.
        if (f.card) f.oldCard = f.card;
        f.card = std::make_shared<FakeCard>(f.rec, f.prefix + ".card", c);
    }
    std::shared_ptr<game::model::combat::character::Abstract> model_;
};

class FakeAvatar : public screen::Avatar {
public:
    FakeAvatar(RecorderPtr r, std::string name) : rec(std::move(r)), prefix(std::move(name)) {}
    RecorderPtr rec;
    std::string prefix;
    void animateImpact(const std::optional<std::string>& e, screen::Done done) override {
        rec->animate("animateImpact", prefix + ".animateImpact(" + effectText(e) + ")", std::move(done));
    }
    void animateDamage(double damage, screen::Done done) override {
        rec->animate("animateDamage", prefix + ".animateDamage(" + FakeCard::num(damage) + ")", std::move(done));
    }
    void animateHeal(double heal, screen::Done done) override {
        rec->animate("animateHeal", prefix + ".animateHeal(" + FakeCard::num(heal) + ")", std::move(done));
    }
    screen::Point getGlobalCenterCoords() const override { return {0, 0}; }
};

class FakeHand : public screen::Hand {
public:
    FakeHand(RecorderPtr r, std::string name) : rec(std::move(r)), prefix(std::move(name)) {}
    RecorderPtr rec;
    std::string prefix;
    void highlightCards() override { rec->log(prefix + ".highlightCards()"); }
};

class FakeSpellBar : public screen::SpellBar {
public:
    FakeSpellBar(RecorderPtr r, std::string name) : rec(std::move(r)), prefix(std::move(name)) {}
    RecorderPtr rec;
    std::string prefix;
    screen::Point getSpellSourcePosition(int) const override { return {0, 0}; }
    // The two coordinates are left out of the log, so tests can check which spell was cast but not
    // where it was aimed.
    void animateCast(int spellIndex, double, double, screen::Done done) override {
        rec->animate("animateCast", prefix + ".animateCast(" + std::to_string(spellIndex) + ")", std::move(done));
    }
};

class FakeSide : public screen::Side {
public:
    FakeSide(RecorderPtr r, int group) : rec(std::move(r)), prefix("side" + std::to_string(group)) {
        // The parts take rec, not r, because r has already been moved from.
        hand_ = std::make_shared<FakeHand>(rec, prefix + ".hand");
        area = std::make_shared<FakeArea>(rec, prefix);
        avatar_ = std::make_shared<FakeAvatar>(rec, prefix + ".avatar");
        spellbar_ = std::make_shared<FakeSpellBar>(rec, prefix + ".spellbar");
    }
    RecorderPtr rec;
    std::string prefix;
    std::shared_ptr<FakeArea> area;

    std::shared_ptr<screen::Hand> hand() const override { return hand_; }
    std::shared_ptr<screen::BattlefieldArea> battlefieldArea() const override { return area; }
    std::shared_ptr<screen::Avatar> avatar() const override { return avatar_; }
    std::shared_ptr<screen::SpellBar> spellbar() const override { return spellbar_; }
    // A card in flight until its animation ends; a revert meanwhile sends it back and drops the
    // landing, as the real side does.
    void animatePlayCard(int h, int f, screen::Done done) override {
        // Each play gets its own number so that a late completion can't land a newer card. If slot
        // 2 is played as flight 1, reverted and played again as flight 2, the completion of flight
        // 1 finds 2 in the map and does nothing, while flight 2 still lands.
        const int flight = ++flights_;
        // Must be stored before the animate call: with no delay the completion runs inside that
        // call, and without the entry it would take the card for reverted and never call done.
        inFlight_[h] = flight;
        // The completion captures this, so the side must live until it has run or been dropped.
        rec->animate("animatePlayCard", prefix + ".animatePlayCard(" + std::to_string(h) + "," + std::to_string(f) + ")",
                     [this, h, flight, done] {
                         auto it = inFlight_.find(h);
                         if (it == inFlight_.end() || it->second != flight) return;
                         // Erased before done runs, so the card already counts as landed if done
                         // reverts it, and a doubled completion finds no matching flight the
                         // second time.
                         inFlight_.erase(it);
                         if (done) done();
                     });
    }
    void revertPlayCard(int h, int f, screen::Done modelChanged) override {
        // Erasing the entry is what cancels the flight; the pending completion still fires later
        // but finds nothing to land. The log ends in "in flight" or "landed" accordingly.
        const bool flying = inFlight_.erase(h) > 0;
        rec->log(prefix + ".revertPlayCard(" + std::to_string(h) + "," + std::to_string(f) + (flying ? ") in flight" : ") landed"));
        // The callback runs at once, and only for a landed card; for a card in flight neither it
        // nor the landing's done is called.
        if (!flying && modelChanged) modelChanged();
    }
    void animatePositionCard(int f, screen::Done done) override {
        rec->animate("animatePositionCard", prefix + ".animatePositionCard(" + std::to_string(f) + ")", std::move(done));
    }
    void animateDraw(int h, screen::Done done) override {
        rec->animate("animateDraw", prefix + ".animateDraw(" + std::to_string(h) + ")", std::move(done));
    }
    void animateAttack(int f, int target, screen::Done done) override {
        rec->animate("animateAttack", prefix + ".animateAttack(" + std::to_string(f) + "," + std::to_string(target) + ")",
                     std::move(done));
    }
    void animateCardFromHandToDeck(int h, screen::Done done) override {
        rec->animate("animateCardFromHandToDeck", prefix + ".animateCardFromHandToDeck(" + std::to_string(h) + ")",
                     std::move(done));
    }
    void animateCardFromBattlefieldToDeck(int f, screen::Done done) override {
        rec->animate("animateCardFromBattlefieldToDeck",
                     prefix + ".animateCardFromBattlefieldToDeck(" + std::to_string(f) + ")", std::move(done));
    }
    void showBubble(const std::string& text) override { rec->log(prefix + ".showBubble(" + text + ")"); }

private:
    // A slot has an entry only between the start of its play animation and its landing or revert.
    std::map<int, int> inFlight_;  // hand slot -> flight number
    int flights_ = 0;
    std::shared_ptr<FakeHand> hand_;
    std::shared_ptr<FakeAvatar> avatar_;
    std::shared_ptr<FakeSpellBar> spellbar_;
};

class FakeBattlefield : public screen::ImpactTarget {
public:
    explicit FakeBattlefield(RecorderPtr r) : rec(std::move(r)) {}
    RecorderPtr rec;
    void animateImpact(const std::optional<std::string>& e, screen::Done done) override {
        rec->animate("animateImpact", "battlefield.animateImpact(" + effectText(e) + ")", std::move(done));
    }
};

// Root of the fake screen and the place where tests reach the recorder and the sides. All
// coordinate getters in these views return {0, 0}, so positions carry no meaning.
class FakeScene : public screen::Scene {
public:
    explicit FakeScene(RecorderPtr r = std::make_shared<Recorder>()) : rec(std::move(r)) {
        battlefield_ = std::make_shared<FakeBattlefield>(rec);
    }
    // Makes both side views over the combat model's combatants (call after init).
    void buildSides(const game::model::Combat& combat) {
        // The groups 1 and 2 serve as map keys, as log prefixes "side1" and "side2", and as the
        // numbers used to look up the combat's characters.
        for (int g : {1, 2}) {
            auto side = std::make_shared<FakeSide>(rec, g);
            side->area->observe(combat.character(g));
            sides[g] = side;
        }
    }
    RecorderPtr rec;
    std::map<int, std::shared_ptr<FakeSide>> sides;

    std::shared_ptr<screen::Side> getCharacter(int group) const override {
        auto it = sides.find(group);
        // Null for an unknown group, and for every group until buildSides has run.
        return it == sides.end() ? nullptr : it->second;
    }
    std::shared_ptr<screen::ImpactTarget> battlefield() const override { return battlefield_; }
    screen::Point battlefieldCenter() const override { return {0, 0}; }
    // The avatar argument is ignored; the log identifies the target by character number alone.
    void animateTurnDamage(int characterNr, std::shared_ptr<screen::Avatar>, screen::Done done) override {
        rec->animate("animateTurnDamage", "scene.animateTurnDamage(" + std::to_string(characterNr) + ")", std::move(done));
    }
    // Only the projectile name is logged; both points are ignored.
    void animateProjectile(const std::optional<std::string>& p, screen::Point, screen::Point, screen::Done done) override {
        rec->animate("animateProjectile", "scene.animateProjectile(" + effectText(p) + ")", std::move(done));
    }
    void playerTurnStarted(screen::Done done) override {
        rec->animate("playerTurnStarted", "scene.playerTurnStarted()", std::move(done));
    }
    void playerTurnEnded(screen::Done done) override {
        rec->animate("playerTurnEnded", "scene.playerTurnEnded()", std::move(done));
    }
    // The turn timer's last start: the part of the turn done and the seconds left.
    void startTurnTimer(double fractionDone, double secondsToDo) override { turnTimer = {fractionDone, secondsToDo}; }
    // Empty until the first start and overwritten by each later one. Starts do not appear in the
    // recorder's log, so their order relative to animations can't be read from it.
    std::optional<std::pair<double, double>> turnTimer;

private:
    std::shared_ptr<FakeBattlefield> battlefield_;
};

}  // namespace testsupport::combat
