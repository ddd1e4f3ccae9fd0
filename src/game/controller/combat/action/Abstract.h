#pragma once
// The base of every combat action type. An action is made when its message is read (the acting
// combatant's model and side view are found then), added to the queue (add-time work; an instant
// action starts its whole work there), processed when its turn comes (the acting card is looked up,
// then the type's work) and cleared after it called back. Every action calls back exactly once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/TaggedTimer.h"
#include "game/controller/combat/Screen.h"
#include "game/controller/combat/action/Registry.h"
#include "game/controller/combat/queue/Item.h"
#include "game/model/Combat.h"

namespace game::controller::combat::action {

class Abstract : public queue::Item, public std::enable_shared_from_this<Abstract> {
public:
    static constexpr double INSTANT_POLL_MS = 200;

    struct Options {
        // False for a type that runs outside the queue the moment its message is read.
        bool addToQueue = true;
    };

    template <class T>
    static std::shared_ptr<T> make(const screen::ScenePtr& scene, const nlohmann::json& record) {
        return std::shared_ptr<T>(new T(scene, record));
    }

    ~Abstract() override;

    Options options;

    void process(Callback callback) override;
    void onAdd() override;
    void clear() override;
    nlohmann::json describe() const override;

protected:
    Abstract(const screen::ScenePtr& scene, const nlohmann::json& record);

    virtual void _onAdd() {}
    // The type's work; the base calls back at once.
    virtual void _process(Callback callback) { callback(); }

    // Record fields (validated by the registry before the action was made).
    double number(const char* key, double absent = 0) const;
    int slot(const char* key) const { return static_cast<int>(number(key)); }
    std::optional<std::string> text(const char* key) const;
    const nlohmann::json& field(const char* key) const;
    // Field `field` of the acting side's battlefield area, or null.
    std::shared_ptr<screen::Field> sideField(int field) const;
    // Whether the acting combatant is the local player.
    bool isLocalPlayer() const;
    // A one-shot or repeating timer in the action's group (cancelled by clear).
    void after(double ms, std::function<void()> fn, int iterations = 1);

    nlohmann::json id;
    nlohmann::json data;
    screen::ScenePtr combatScene;
    std::shared_ptr<game::model::combat::character::Abstract> characterModel;
    std::shared_ptr<screen::Side> characterView;
    std::shared_ptr<game::model::card::combat::Active> cardModel;
    std::shared_ptr<screen::BattlefieldCard> cardView;
    // Set by clear(): work that outlives it leaves the models alone.
    bool cleared = false;

private:
    // The acting card, when the record names one; false when the action is to be skipped.
    bool lookUpCard();

    bool instant_ = false;
    bool done_ = false;
    std::string timerTag_;
    bool hasTimers_ = false;
};

}  // namespace game::controller::combat::action
