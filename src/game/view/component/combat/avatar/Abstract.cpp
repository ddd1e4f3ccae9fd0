/*
 * Builds a combat portrait and drives what is played on it. A concrete avatar calls build, which
 * keeps the model weakly and creates a transparent portrait; animateStart later adds the meter
 * group, subscribes to the model's mana and hp and reveals the portrait. From then on the model
 * pushes values, and each goes into bounds_ and creates or animates the meter widget of that name.
 * Waiting completions are timers under timerTag and the reveal tweens run under transitionTag, so
 * each group can be cancelled by its tag.
 */
#include "game/view/component/combat/avatar/Abstract.h"

#include <cmath>

#include "core/Application.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/helper/Animator.h"
#include "core/widget/Number.h"
#include "game/view/effect/EffectPreset.h"
#include "game/view/effect/Registry.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/combat/Support.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat::avatar {

namespace {
using controller::combat::screen::Done;
using element::combat::fadeTo;

// Cuts a generated id to at most 14 characters; a shorter one passes whole. build adds "t" or "m"
// to two separate ids, so one avatar's transition and timer tags always differ.
std::string idTag() {
    // 14 letters.
    std::string id = core::helper::generateId();
    return id.size() > 14 ? id.substr(0, 14) : id;
}
}  // namespace

// Needs a shared_ptr that already owns the avatar, so it cannot be called from a constructor;
// set-up that uses it has to run in build.
std::weak_ptr<Abstract> Abstract::weakSelf() { return std::static_pointer_cast<Abstract>(shared_from_this()); }

// createCharacter comes last because it is virtual and reads the model stored above. Without a
// scale the avatar keeps its default size.
void Abstract::build(const std::shared_ptr<model::combat::character::Abstract>& m, std::optional<double> scale,
                     std::function<void()> manabarUpdated) {
    model = m;
    manabarUpdatedCallback = std::move(manabarUpdated);
    transitionTag = idTag() + "t";
    timerTag = idTag() + "m";
    if (scale) xScale = yScale = *scale;
    createCharacter();
}

// Makes the portrait from the model's id and type, or from default options if the model is gone.
// An override has to call this version before adding listeners, because touchHandler is created
// here.
void Abstract::createCharacter() {
    auto m = model.lock();
    element::character::SmallOptions o;
    if (m) {
        o.id = static_cast<double>(m->id);
        o.type = m->type;
    }
    character = element::character::Small::create(o);
    character->x = PORTRAIT_X;
    character->y = PORTRAIT_Y;
    character->alpha = 0;
    insert(character);
    touchHandler = std::make_shared<core::TouchHandler>(character);
    std::weak_ptr<Abstract> weak = weakSelf();
    // The centre is measured at the time of the hold. If the combatant is gone, the overlay still
    // opens, but its parameters have no "character" entry.
    touchHandler->addTouchListener("onHold", [weak](const core::TouchEvent&) {
        auto s = weak.lock();
        if (!s || s->isRemoved()) return true;
        const auto centre = s->getGlobalCenterCoords();
        auto combatant = s->model.lock();
        nlohmann::json params = {{"startX", centre.x}, {"startY", centre.y}};
        if (combatant) params["character"] = {{"id", combatant->id}, {"type", combatant->type}, {"name", combatant->name}};
        element::card::showGameOverlay(DETAIL_OVERLAY, std::move(params), true, 0);
        return true;
    });
}

// Measures the present children in the avatar's own space, so the result can change when meters or
// effects are inserted.
double Abstract::width() const {
    const auto b = boundsInNode();
    return b.empty ? 0 : b.width();
}

double Abstract::height() const {
    const auto b = boundsInNode();
    return b.empty ? 0 : b.height();
}

// Null until subscribeMeter has received a first hp value. The cast holds because that method
// stores nothing but a HealthWidget under "hp".
std::shared_ptr<HealthWidget> Abstract::healthWidget() const {
    auto it = meters.find("hp");
    return it == meters.end() ? nullptr : std::static_pointer_cast<HealthWidget>(it->second);
}

std::shared_ptr<ManaWidget> Abstract::manaWidget() const {
    auto it = meters.find("mana");
    return it == meters.end() ? nullptr : std::static_pointer_cast<ManaWidget>(it->second);
}

// Follows one model value: "hp" selects the health, any other name the mana. The first value
// delivered creates the widget already showing it, and later ones animate it. Only cur is written
// here, so bounds_ must hold the maximum beforehand; a missing entry would be created with maximum
// 0. The avatar's address is the key that unsubscribeMeters uses.
void Abstract::subscribeMeter(const std::string& name) {
    auto m = model.lock();
    if (!m) return;
    auto& observable = name == "hp" ? m->hp : m->mana;
    std::weak_ptr<Abstract> weak = weakSelf();
    observable.subscribe(
        [weak, name](const double& value, const double&) {
            auto s = weak.lock();
            if (!s || s->isRemoved()) return;
            auto& record = s->bounds_[name];
            record.cur = value;
            auto it = s->meters.find(name);
            if (it == s->meters.end()) {
                std::shared_ptr<platform::Group> widget;
                if (name == "hp") widget = HealthWidget::create(record);
                else widget = ManaWidget::create(record, s->manabarUpdatedCallback);
                s->meters[name] = widget;
                s->meters_->insert(widget);
            } else if (name == "hp") {
                std::static_pointer_cast<HealthWidget>(it->second)->animateChange(record);
            } else {
                std::static_pointer_cast<ManaWidget>(it->second)->animateChange(record);
            }
        },
        this);
    subscribed_ = true;
}

// The flag makes a repeated call do nothing. It is cleared even when the model has expired, since
// the observables are members of the model and end with it.
void Abstract::unsubscribeMeters() {
    if (!subscribed_) return;
    if (auto m = model.lock()) {
        m->hp.unsubscribe(this);
        m->mana.unsubscribe(this);
    }
    subscribed_ = false;
}

// The meters are set up on the first call only, whether or not the animation is skipped.
void Abstract::animateStart(std::function<void()> callback, bool shouldSkipAnimation) {
    auto m = model.lock();
    if (!meters_) {
        meters_ = platform::Group::create();
        meters_->alpha = shouldSkipAnimation ? 1 : 0;
        insert(meters_);
        meters_->insert(element::card::image(std::string(CurvedMeter::DIRECTORY) + "meters_on.png", 150, 150));
        // Both records are written before subscribing because the subscription callback draws from
        // them. Without a model the maxima are 10 and 0, but subscribeMeter then returns early and
        // no widget appears.
        bounds_["mana"] = {0, m ? m->manaMax : 10, std::nullopt};
        // The health bounds are those of the build-up; they are not read again.
        bounds_["hp"] = {0, m ? m->hpMax.get() : 0, m ? std::optional<double>(m->hpBase.get()) : std::nullopt};
        subscribeMeter("mana");
        subscribeMeter("hp");
    }
    if (shouldSkipAnimation) {
        character->alpha = 1;
        return;
    }
    std::weak_ptr<Abstract> weak = weakSelf();
    particleAnimation = effect::Sprite::create("combat.character.buildup", {{"count", 38}, {"time", BUILDUP_MS}, {"loopCount", 1}}, 0.98);
    insert(particleAnimation);
    element::combat::placeTopLeft(particleAnimation, -46, -46);
    effect::codeEffect::CodeEffectOptions bloom;
    bloom.effectName = "FadeInOut";
    bloom.time = BLOOM_MS;
    bloom.createCopy = false;
    // The bloom is applied to the portrait's inner image if there is one, otherwise to the whole
    // portrait.
    characterEffect = effect::codeEffect::BloomEffect::create(character->getImage() ? character->getImage() : platform::DisplayObjectPtr(character),
                                                              bloom);

    // The badges animate after the 500 ms fade, when the meters are fully visible. The widgets are
    // looked up at that moment, so one created during the fade is included.
    fadeTo(meters_, 1, METERS_FADE_MS,
           [weak] {
               auto s = weak.lock();
               if (!s || s->isRemoved()) return;
               for (const auto& [name, w] : s->meters) {
                   if (name == "hp") std::static_pointer_cast<HealthWidget>(w)->animateAdd();
                   else std::static_pointer_cast<ManaWidget>(w)->animateAdd();
               }
           },
           transitionTag);
    std::weak_ptr<effect::Sprite> weakSprite = particleAnimation;
    // The build-up completes with the sprite, not with the shorter fade and growth tweens.
    // particleAnimation is cleared before the callback, so isBuildingUp() is already false inside
    // it. The callback runs even if the avatar itself has gone.
    particleAnimation->run(
        [weak, weakSprite, callback] {
            if (auto sprite = weakSprite.lock()) sprite->removeSelf();
            auto s = weak.lock();
            if (s) s->particleAnimation = nullptr;
            if (callback) callback();
        },
        false);
    // The resting place is read before the shift because it is the tween's target. A portrait at
    // (10, 10) starts at (70, 70) with a hundredth of its size and moves up and left as it grows.
    const double px = character->x, py = character->y;
    character->alpha = 1;
    character->xScale = character->yScale = 0.01;
    character->x = px + 60;
    character->y = py + 60;
    platform::TransitionParams grow;
    grow.properties = {{"xScale", 1}, {"yScale", 1}, {"x", px}, {"y", py}};
    grow.time = PORTRAIT_GROW_MS;
    grow.transition = "outBack";
    grow.tag = transitionTag;
    platform::runtime().transitions().to(character, grow);
    if (characterEffect) characterEffect->run(nullptr);
    element::combat::playSound("K4_Hero_Revealed_01");
}

// Transitions are reached only while the runtime exists, so this can be called during shutdown.
// Clearing particleAnimation makes isBuildingUp() false at once.
void Abstract::cancelAnimations() {
    core::timer().cancel(timerTag);
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(transitionTag);
    if (particleAnimation) particleAnimation->removeSelf();
    particleAnimation = nullptr;
    if (characterEffect) characterEffect->cancel();
}

// The callback follows a timer and the effect removes itself when its own run ends, so the two may
// finish at different moments. An absent or empty id calls back inside this call; an id that
// yields no Preset still waits 300 ms.
void Abstract::animateImpact(const std::optional<std::string>& effectId, Done callback) {
    if (!effectId || effectId->empty()) {
        if (callback) callback();
        return;
    }
    auto e = std::dynamic_pointer_cast<effect::Preset>(effect::buildEffect("combat.character.Impact", *effectId));
    double wait = DEFAULT_IMPACT_MS;
    if (e) {
        insert(e);
        // The effect is a child of the avatar, not of the portrait, so the portrait's position and
        // current scale have to be added in by hand.
        element::combat::centreOn(e, character->x + element::character::Small::SIZE / 2 * character->xScale,
                                  character->y + element::character::Small::SIZE / 2 * character->yScale);
        std::weak_ptr<effect::Preset> weak = e;
        e->run([weak] {
            if (auto p = weak.lock()) p->removeSelf();
        });
        wait = e->config.durationDone.value_or(DEFAULT_IMPACT_MS);
    }
    core::timer().performWithDelay(
        wait, [callback](const platform::TimerEvent&) { if (callback) callback(); }, 1, timerTag);
}

void Abstract::animateValue(const std::string& text, const std::string& color, Done callback) {
    core::widget::TextOptions o;
    // An avatar without content measures 0, so the text width is kept at 1 or more.
    o.width = std::max(1.0, width());
    o.fontSize = "combatEffectNumber";
    o.fontColor = color;
    o.borderColor = "black";
    o.horizontalAlign = "center";
    auto number = core::widget::Number::create(text, o);
    // Measured before the number is inserted, because as a child it would count towards the bounds
    // and could shift the centre.
    const double cx = width() / 2 - 10, cy = height() / 2 - 10;
    insert(number);
    element::combat::centreOn(number, cx, cy);
    std::weak_ptr<platform::DisplayObject> weakNumber = number;
    // Copied so that the zoom's completion can start the second 500 ms without reaching into the
    // avatar.
    const std::string tag = timerTag;
    core::helper::ZoomInOutOptions z;
    z.scaleMin = 0.4;
    z.scaleMax = 1.4;
    z.time = 500;
    z.onComplete = [weakNumber, callback, tag] {
        core::timer().performWithDelay(
            500,
            [weakNumber, callback](const platform::TimerEvent&) {
                if (auto n = weakNumber.lock()) n->removeSelf();
                if (callback) callback();
            },
            1, tag);
    };
    core::helper::animator().zoomInOut(number, std::move(z));
}

// The sign is added here, so the amount is passed as a positive number. The shake needs a game
// view, but the number is shown without one too.
void Abstract::animateDamage(double damage, Done callback) {
    if (const auto& game = core::gameApplication(); game && game->view) game->view->shakeScreen();
    animateValue("-" + core::widget::Text::numberText(damage), "lightRed", std::move(callback));
}

void Abstract::animateHeal(double heal, Done callback) {
    animateValue("+" + core::widget::Text::numberText(heal), "lightGreen", std::move(callback));
}

// Half the measured size is a point in the avatar's own space; the conversion then brings in its
// position and scale, such as the enemy's 0.82.
controller::combat::screen::Point Abstract::getGlobalCenterCoords() const {
    const auto p = localToContent(width() / 2, height() / 2);
    return {p.x, p.y};
}

void Abstract::highlightSpellTarget(bool state) {
    element::combat::switchHighlight(
        highlight, state, [] { return element::card::image("game/assets/img/ui/character/spellborder.png", 148, 151, -12, -12); },
        std::static_pointer_cast<platform::Group>(shared_from_this()), true, HIGHLIGHT_FADE_MS);
}

// Subscriptions end before the widgets are dropped, because a value that finds the meters map
// empty is taken as the first one and leads to a new widget.
void Abstract::onRemove() {
    if (touchHandler) touchHandler->removeTouchListener("onHold");
    unsubscribeMeters();
    core::timer().cancel(timerTag);
    meters.clear();
    characterEffect = nullptr;
    particleAnimation = nullptr;
    Group::onRemove();
}

}  // namespace game::view::component::combat::avatar
