/*
 * Offers a test screen for card views, animations and game states. Each show builds a fresh card
 * model with a compact and a combat view of it, an element selector and columns of buttons; each
 * hide tears all of this down. The buttons act on the shared card, on the pvp and events models,
 * or redirect to other scenes. The chosen element is kept in the scene and read when a button is
 * pressed.
 */
#include "game/view/scene/Sandbox.h"

#include <algorithm>
#include <utility>

#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/animator/Animator.h"
#include "core/helper.h"
#include "core/widget/Group.h"
#include "core/widget/Text.h"
#include "game/Application.h"
#include "game/model/Events.h"
#include "game/model/Pvp.h"
#include "game/model/card/combat/Active.h"
#include "game/view/element/button/Text.h"
#include "game/view/element/card/Combat.h"
#include "game/view/element/card/Compact.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/card/compact/Back.h"
#include "game/view/element/switch/Group.h"
#include "game/view/scene/sandbox/Battlefield.h"
#include "game/view/scene/sandbox/CardSize.h"
#include "platform/display/Display.h"

namespace game::view::scene {

namespace {

using core::application::view::Scene;

// Null when no game application is running or it is of another type; the helpers below then do
// nothing or pass the null on.
std::shared_ptr<game::Application> gameApp() { return std::dynamic_pointer_cast<game::Application>(core::gameApplication()); }

template <class T>
std::shared_ptr<T> gameModel(const std::string& name) {
    auto g = gameApp();
    return g ? g->getModel<T>(name) : nullptr;
}

// The params are moved into the redirect options, so a caller's temporary object isn't copied
// again.
void redirect(const std::string& scene, nlohmann::json params = nlohmann::json::object()) {
    auto g = gameApp();
    if (!g || !g->view) return;
    core::application::view::RedirectOptions o;
    o.params = std::move(params);
    g->view->redirect(scene, std::move(o));
}

}  // namespace

// Adds or takes away the sandbox scenes as a group. Calling it with false removes them from the
// registry again, so their names can't be opened through it.
void Sandbox::registerScenes(bool allowed) {
    auto& registry = core::ClassRegistry::instance();
    const char* names[] = {REGISTRY_NAME, sandbox::Battlefield::REGISTRY_NAME, sandbox::CardSize::REGISTRY_NAME};
    if (!allowed) {
        for (const char* name : names) registry.unregister(name);
        return;
    }
    core::registerClass<Scene>(REGISTRY_NAME, [] { return std::make_shared<Sandbox>(); });
    core::registerClass<Scene>(sandbox::Battlefield::REGISTRY_NAME, [] { return std::make_shared<sandbox::Battlefield>(); });
    core::registerClass<Scene>(sandbox::CardSize::REGISTRY_NAME, [] { return std::make_shared<sandbox::CardSize>(); });
}

// The raw record from which the test card is made at every build. With 9 health, a single press on
// Damage, which takes 10, already brings the card to zero.
nlohmann::json Sandbox::testCardRecord() {
    return {{"cardId", 88},   {"mana", 3},          {"hp", 9},         {"hpMax", 9},        {"hpBase", 9},
            {"damage", 0},    {"damageBase", 0},    {"damageMax", 0},  {"ready", true},     {"element", "fire"},
            {"level", 1},     {"armorBase", 5},     {"armor", 5},      {"thornsBase", 3},   {"thorns", 3},
            {"values", nlohmann::json::object()},   {"decorations", nlohmann::json::array()}};
}

// Sets only the background; the cards and buttons are left to onShow, because they are remade at
// each show.
Sandbox::Sandbox() : Abstract("sandbox", nlohmann::json::object()) {
    backgroundLayer.addViewElementFactoryData({"game.view.element.FullScreenImage", {{"imageName", BACKGROUND}, {"effectName", "Default"}}});
}

void Sandbox::onShow(const platform::SceneEvent& event) {
    Abstract::onShow(event);
    // Building here and not at creation means that returning from another scene starts with an
    // unchanged card, whatever the buttons did before.
    build();
}

void Sandbox::beforeHide(const platform::SceneEvent& event) {
    Abstract::beforeHide(event);
    clear();
}

// Undoes a build and can be called when nothing was built. The button actions use card_ and
// combatCard_ without a null check, so buttons and cards have to go together. The chosen element
// is left alone and outlives the teardown.
void Sandbox::clear() {
    // Cancels the delayed damage of the last build by its tag. The timer is asked for only while a
    // runtime exists, as this may run without one.
    if (platform::Runtime::exists()) core::timer().cancel(tag_);
    // The cards, buttons and animator are all children of this group, so removing it takes them
    // off the screen; the lines below just drop the pointers.
    if (content_) content_->removeSelf();
    content_ = nullptr;
    animator_ = nullptr;
    compact_ = nullptr;
    combatCard_ = nullptr;
    card_ = nullptr;
    buttons_.clear();
}

void Sandbox::build() {
    clear();
    // A new tag for each build keeps its timers apart from those of other builds.
    tag_ = core::helper::generateId();
    content_ = platform::Group::create();
    view()->insert(content_);
    const auto& display = platform::Display::current();

    auto left = core::widget::Group::create();
    auto right = core::widget::Group::create();
    right->y = 100;
    content_->insert(left);
    content_->insert(right);

    if (auto g = gameApp()) g->preloadEffect("combat.card.Impact", "freeze");
    // Both views below are created from this one model, so a button changes the card once for the
    // two of them.
    card_ = std::make_shared<model::card::combat::Active>(testCardRecord());
    compact_ = element::card::Compact::create(card_);
    compact_->x = 300;
    compact_->y = 80;
    content_->insert(compact_);
    auto back = element::card::compact::Back::create();
    back->x = 300;
    // Each piece hangs below the one before with a gap of 10: a compact card 200 high at 80 puts
    // the back at 290. A changed height moves the rest of the column along.
    back->y = compact_->y + compact_->contentHeight() + 10;
    content_->insert(back);
    auto frame = element::card::image(FRAME_IMAGE, 176, 220, 300, back->y + back->contentHeight() + 10);
    content_->insert(frame);
    combatCard_ = element::card::Combat::create(card_);
    // The small offset places the combat card inside the 176 by 220 frame image, so it follows
    // when the frame moves.
    combatCard_->x = frame->x + 16;
    combatCard_->y = frame->y + 12;
    content_->insert(combatCard_);

    // The element selector: four radio switches with their labels.
    // Each label stands right of its switch, in the gap before the next one.
    auto selector = element::switches::Group::create([this](const std::string& element) { element_ = element; }, "horizontal",
                                                      SELECTOR_GAP);
    const std::pair<const char*, const char*> elements[] = {{"fire", "Feuer"}, {"earth", "Erde"}, {"water", "Wasser"}, {"air", "Luft"}};
    for (const auto& [element, label] : elements) {
        // The switch of the current element starts switched on, so a choice made before leaving
        // the scene is shown again after the rebuild.
        auto toggle = selector->add(element == std::string(element_), element);
        auto text = core::widget::Text::create(label, {.fontSize = "compactCardValues", .fontColor = "white"});
        text->x = toggle->x + toggle->contentWidth() + 4;
        text->y = toggle->y + (toggle->contentHeight() - text->contentHeight()) / 2;
        selector->insert(text);
    }
    selector->x = 300;
    selector->y = 16;  // below the performance meter
    content_->insert(selector);

    // Makes a button action for one state number; pvp(3) returns a function that sets state 3 when
    // pressed. The number is captured by value because the action runs after this call has ended.
    auto pvp = [this](int n) { return [this, n] { setPvpState(n); }; };
    const std::vector<std::pair<std::string, std::function<void()>>> leftButtons = {
        {"Damage", [this] { damage(); }},
        {"Heal", [this] { heal(); }},
        {"Buff", [this] { buff(); }},
        {"Death", [this] { combatCard_->animateDeath(element_, nullptr); }},
        {"Spawn", [this] { combatCard_->animateSpawn("serpentsCurse", nullptr); }},
        {"Trigger", [this] { combatCard_->animateTriggerHighlight(nullptr); }},
        {"Flip", [this] { compact_->flip(600, "fromBottom"); }},
        {"PvP None", pvp(1)},
        {"PvP Primary", pvp(2)},
        {"PvP Level", pvp(3)},
        {"PvP AI", pvp(4)},
        {"Happy Hour", [this] { addEvent("pvpHappyHour", 60); }},
        {"Season", [this] { addEvent("seasonEnding", 30); }},
        {"Queue good", [] {
             if (auto m = gameModel<model::Pvp>("pvp")) m->isQueueHealthy.set(true);
         }},
        {"Queue bad", [] {
             if (auto m = gameModel<model::Pvp>("pvp")) m->isQueueHealthy.set(false);
         }},
        {"Waiting time", [] {
             if (auto m = gameModel<model::Pvp>("pvp")) m->updateEstimatedWaitingTime(60);
         }},
    };
    // The left column goes on in a second one where the screen ends.
    for (const auto& [label, action] : leftButtons) {
        // The check comes before adding: with a screen height of 768, a column of 740 and a button
        // height of 40, the sum of 780 is too much and the button opens the next column. From then
        // on left names the new group, so the following buttons land there.
        if (left->contentHeight() + BUTTON_HEIGHT > display.contentHeight()) {
            auto next = core::widget::Group::create();
            next->x = left->x + left->contentWidth() + 4;
            content_->insert(next);
            left = next;
        }
        addButton(left, label, action);
    }

    const std::vector<std::pair<std::string, std::function<void()>>> rightButtons = {
        {"Impact", [this] { combatCard_->animateImpact(std::string("slime"), nullptr); }},
        {"Kartengröße", [] { redirect("sandbox.cardSize"); }},
        {"Stun", [this] {
             combatCard_->animateImpact(std::string("air"), nullptr);
             // Raises the value to at least 1 without shortening a longer stun: 0 becomes 1, while
             // 3 stays 3.
             card_->stunned.set(std::max(1.0, card_->stunned.get()));
             combatCard_->addDecoration("freeze", nullptr, false);
         }},
        {"Vergiften", [this] { card_->poisoned.set(!card_->poisoned.get()); }},
        {"Aura", [this] { card_->aura.set(true); }},
        {"Battlefield", [] { redirect("sandbox.battlefield"); }},
        {"CombatResult", [] {
             // The nextScene value brings the player back here once the result is closed.
             redirect("combat.result",
                      {{"combatSceneImage", CAPTURE_IMAGE}, {"nextScene", "sandbox"}, {"characterType", "npc"}, {"characterId", 1}});
         }},
        {"Animator", [this] { toggleAnimator(); }},
    };
    for (const auto& [label, action] : rightButtons) addButton(right, label, action);
    // Aligned only now, because the column's width is known after its buttons are in: a width of
    // 120 on a 1024 wide screen gives 904.
    right->x = display.contentWidth() - right->contentWidth();
}

// Buttons are also kept by label. Labels have to differ, since a repeated one would replace the
// earlier entry in the map while both buttons stay on the screen.
void Sandbox::addButton(const std::shared_ptr<core::widget::Group>& group, const std::string& label, std::function<void()> action) {
    auto button = element::button::Text::create({.size = "small", .color = "grey", .text = label, .onPress = std::move(action)});
    group->add(button);
    buttons_[label] = button;
}

// Health down by 10 (not below 0), half a second after the impact of the selected element.
void Sandbox::damage() {
    combatCard_->animateImpact(element_, nullptr);
    // The delay may end after the scene was cleared or rebuilt. The weak pointers then find
    // nothing and the callback returns without touching a newer card.
    std::weak_ptr<model::card::combat::Active> weakCard = card_;
    std::weak_ptr<element::card::Combat> weakView = combatCard_;
    core::timer().performWithDelay(
        DAMAGE_DELAY_MS,
        [weakCard, weakView](const platform::TimerEvent&) {
            auto card = weakCard.lock();
            auto view = weakView.lock();
            if (!card || !view) return;
            // Health of 9 goes to max(0, 9 - 10) = 0. The view is given the full 10, not the part
            // that was really lost.
            card->current.hp.set(std::max(0.0, card->current.hp.get() - 10));
            view->animateDamage(10, nullptr);
        },
        tag_);
}

// Adds 10 but stops at the maximum: with 4 of 9 the result is min(9, 14) = 9. A card without a
// maximum gets the full 10.
void Sandbox::heal() {
    combatCard_->animateImpact(std::string("heal"), nullptr);
    combatCard_->animateHeal(10, nullptr);
    const double most = card_->max.hp.get().value_or(card_->current.hp.get() + 10);
    card_->current.hp.set(std::min(most, card_->current.hp.get() + 10));
}

// The values change in the impact's callback, not at the press. Current and maximum rise together,
// so 9 of 9 becomes 11 of 11 and a later heal can reach the new limit; a missing maximum counts as
// 0 and becomes 2. The weak pointer covers a card that was cleared meanwhile.
void Sandbox::buff() {
    std::weak_ptr<model::card::combat::Active> weakCard = card_;
    combatCard_->animateImpact(std::string("buff"), [weakCard] {
        auto card = weakCard.lock();
        if (!card) return;
        card->current.hp.set(card->current.hp.get() + 2);
        card->max.hp.set(card->max.hp.get().value_or(0) + 2);
        card->current.damage.set(card->current.damage.get() + 2);
        card->max.damage.set(card->max.damage.get().value_or(0) + 2);
    });
}

// The pointer doubles as the on/off state. As a child of content_, a running animator also
// disappears with the next clear.
void Sandbox::toggleAnimator() {
    if (animator_) {
        animator_->removeSelf();
        animator_ = nullptr;
        return;
    }
    animator_ = core::animator::Animator::create(RESULT_LAYOUT);
    content_->insert(animator_);
}

// Sends a record holding just the state through the model's own update.
void Sandbox::setPvpState(int number) {
    if (auto m = gameModel<model::Pvp>("pvp")) m->updateData({{"state", number}});
}

// The model takes a list of events, so the single one is wrapped in an array. Both extra times are
// 0, which leaves timeLeft as the only span, for example 60 for the happy hour.
void Sandbox::addEvent(const std::string& type, double timeLeft) {
    if (auto m = gameModel<model::Events>("events"))
        m->updateData(nlohmann::json::array(
            {{{"type", type}, {"prependTimeLeft", 0}, {"timeLeft", timeLeft}, {"appendTimeLeft", 0}}}));
}

}  // namespace game::view::scene
