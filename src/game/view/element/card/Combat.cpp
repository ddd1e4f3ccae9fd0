/*
 * Shows a fighting card and keeps it in step with its active model. build stacks five layers in a
 * front face and subscribes to the model; value changes then update the badges, state changes
 * switch looping effects, and ready changes drive the lock chain and ability icons. The animate
 * methods play one-off effects and report through a done callback. Objects that fade out are
 * dropped from their field or map first or matched again at the end, so a replacement is not
 * mistaken for them. Removal ends the subscriptions.
 */
#include "game/view/element/card/Combat.h"

#include "core/TaggedTimer.h"
#include "core/helper/Animator.h"
#include "core/widget/Number.h"
#include "core/widget/Text.h"
#include "game/view/effect/Registry.h"
#include "game/view/effect/combat/card/Death.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/card/component/AbilityIcon.h"
#include "game/view/element/card/component/Armor.h"
#include "game/view/element/card/component/Damage.h"
#include "game/view/element/card/component/Health.h"
#include "game/view/element/card/component/Thorns.h"
#include "game/view/element/combat/Controller.h"
#include "game/view/element/combat/Support.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element::card {

namespace {
using controller::combat::screen::Done;
using element::combat::centreOn;
using element::combat::fadeTo;

constexpr const char* COMBAT_UI = "game/assets/img/ui/card/combat/";
constexpr double FRAME_CENTRE_X = Combat::WIDTH / 2, FRAME_CENTRE_Y = Combat::HEIGHT / 2;

// The timer is not tied to a card and is not cancelled with one, so callbacks passed here hold
// display objects weakly.
void after(double ms, std::function<void()> fn) {
    core::timer().performWithDelay(ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); });
}

// "lightRed" below the reference, "lightGreen" above, "white" equal.
std::string compare(double current, double reference) {
    if (current < reference) return "lightRed";
    if (current > reference) return "lightGreen";
    return "white";
}

// Gives null when no effect is built or when the built one is not a Preset, so callers must check
// the result.
std::shared_ptr<effect::Preset> preset(const std::string& className, const std::string& param) {
    return std::dynamic_pointer_cast<effect::Preset>(effect::buildEffect(className, param));
}

// Zooms a number or text in and out, then drops it `holdMs` after the zoom.
void zoomAndDrop(const platform::DisplayObjectPtr& object, double holdMs, Done done) {
    core::helper::ZoomInOutOptions z;
    z.scaleMin = 0.4;
    z.scaleMax = 1.4;
    z.time = 500;
    std::weak_ptr<platform::DisplayObject> weak = object;
    // The done callback runs even if the object has vanished by then, so a waiting sequence can go
    // on.
    z.onComplete = [weak, holdMs, done] {
        after(holdMs, [weak, done] {
            if (auto o = weak.lock()) o->removeSelf();
            if (done) done();
        });
    };
    core::helper::animator().zoomInOut(object, std::move(z));
}
}  // namespace

// The base class gets a copy of the pointer before active_ takes it over; both refer to the same
// model.
Combat::Combat(std::shared_ptr<game::model::card::combat::Active> m) : Small(m), active_(std::move(m)) {}

std::shared_ptr<Combat> Combat::create(std::shared_ptr<game::model::card::combat::Active> model) {
    if (!model) throw core::ProgrammingError("card.Combat: a card model is required");
    auto card = platform::makeDisplayObject<Combat>(std::move(model));
    // build needs shared_from_this, which does not work inside a constructor, so it runs once the
    // card is owned by a shared pointer.
    card->build();
    return card;
}

std::weak_ptr<Combat> Combat::weakSelf() { return std::static_pointer_cast<Combat>(shared_from_this()); }

void Combat::build() {
    buildSmall();
    // The layers live in a plain front face, so that the card's size is the frame's.
    auto face = platform::makeDisplayObject<SnapshotOrGroup>();
    // Insertion order is drawing order: background lowest, effect on top.
    for (auto* l : {&layer.background, &layer.card, &layer.decoration, &layer.values, &layer.effect}) {
        *l = platform::Group::create();
        face->insert(*l);
    }
    // The face is set directly rather than through setFaces, so back stays null and an inherited
    // flip returns without doing anything.
    front = face;
    insert(face);
    // Art and frame: only a whole-number card id and one of the four elements name a file.
    image = element::card::image(cardImagePath("game/assets/img/card/compact/", active_->data, active_->id), 110, 160, 18, 21);
    layer.card->insert(image);
    border = element::card::image(std::string(COMBAT_UI) + elementImageName(active_->element), WIDTH, HEIGHT);
    layer.card->insert(border);

    // The published function is kept by the card itself, so it holds the card weakly. It reads
    // abilities_ at call time and so finds the current group even after showAbilities has rebuilt
    // it.
    std::weak_ptr<Combat> weak = weakSelf();
    extendTutorialData({{"abilities", [weak]() -> core::helper::tutorialHelper::TutorialMember {
                             auto s = weak.lock();
                             return s ? core::helper::tutorialHelper::TutorialMember(s->abilities_) : nullptr;
                         }}});
    subscribe();
    // Decorations already present in the model's data start in their idle loop without the start
    // animation. A missing or non-array entry adds none, and elements that are not strings are
    // skipped.
    const auto& decos = active_->data.contains("decorations") ? active_->data["decorations"] : nlohmann::json();
    if (decos.is_array())
        for (const auto& d : decos)
            if (d.is_string()) addDecoration(d.get<std::string>(), nullptr, true);
}

// Each subscription is registered under this as its key, which onRemove uses to end it again.
void Combat::subscribe() {
    std::weak_ptr<Combat> weak = weakSelf();
    // Wraps an update method as a value callback. The passed values are ignored because the update
    // methods read the model themselves, often comparing several of its fields.
    auto onValue = [weak](void (Combat::*update)()) {
        return [weak, update](const double&, const double&) {
            auto s = weak.lock();
            if (s && !s->isRemoved()) ((*s).*update)();
        };
    };
    auto& c = active_->current;
    c.damage.subscribe(onValue(&Combat::updateDamage), this);
    c.hp.subscribe(onValue(&Combat::updateHp), this);
    c.armor.subscribe(onValue(&Combat::updateArmor), this);
    c.thorns.subscribe(onValue(&Combat::updateThorns), this);
    // Stun is a number, and any value above 0 shows the effect; aura and poison are plain flags.
    active_->stunned.subscribe(
        [weak](const double& v, const double&) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->setStunAnimation(v > 0);
        },
        this);
    active_->aura.subscribe(
        [weak](const bool& v, const bool&) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->setAuraAnimation(v);
        },
        this);
    active_->poisoned.subscribe(
        [weak](const bool& v, const bool&) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->setPoisonedAnimation(v);
        },
        this);
    // The new value is not passed on; updateChain reads ready from the model and compares it with
    // the state it last showed.
    active_->ready.subscribe(
        [weak](const bool&, const bool&) {
            if (auto s = weak.lock(); s && !s->isRemoved()) s->onReady();
        },
        this);
    subscribed_ = true;
}

// Badges.

std::shared_ptr<component::AbstractValue> Combat::badge(const std::string& kind) const {
    // Looks up without inserting, unlike ensureBadge, so asking for an absent badge leaves the map
    // unchanged.
    auto it = badges_.find(kind);
    return it == badges_.end() ? nullptr : it->second;
}

// Thorns share the horizontal centre of the damage badge and armor that of the health badge, both
// with their middle at y = 130. The offsets of half a width turn these centres into the badge's
// own x.
void Combat::placeBadge(const std::string& kind, component::AbstractValue& b) const {
    using namespace component;
    if (kind == "damage") {
        b.x = 0;
        b.y = 150;
    } else if (kind == "health") {
        b.x = 100;
        b.y = 153;
    } else if (kind == "thorns") {
        b.x = Damage::WIDTH / 2 - Thorns::WIDTH / 2;
        b.y = 130 - Thorns::HEIGHT / 2;
    } else if (kind == "armor") {
        b.x = 100 + Health::WIDTH / 2 - Armor::WIDTH / 2;
        b.y = 130 - Armor::HEIGHT / 2;
    }
}

// Creates the badge on first use with the base value in white, so that the caller's animateChange
// runs from the base to the current value. Any kind other than damage, health and armor becomes
// thorns.
std::shared_ptr<component::AbstractValue>& Combat::ensureBadge(const std::string& kind) {
    auto& slot = badges_[kind];
    if (slot) return slot;
    const auto& base = active_->base;
    if (kind == "damage") slot = component::Damage::create(base.damage.get(), "white");
    else if (kind == "health") slot = component::Health::create(base.hp.get(), "white");
    else if (kind == "armor") slot = component::Armor::create(base.armor.get(), "white");
    else slot = component::Thorns::create(base.thorns.get(), "white");
    placeBadge(kind, *slot);
    layer.values->insert(slot);
    // Before the first ready event badges wait for onReady to activate them; one created later has
    // missed that and is activated here.
    if (initialized_) slot->activate(true);
    return slot;
}

// The badge leaves the map at once while its removal animation still plays, so a value that rises
// again meanwhile gets a fresh badge. The callback then removes the old object.
void Combat::removeBadge(const std::string& kind) {
    auto it = badges_.find(kind);
    if (it == badges_.end() || !it->second) return;
    std::weak_ptr<component::AbstractValue> weak = it->second;
    it->second->animateRemove([weak] {
        if (auto b = weak.lock()) b->removeSelf();
    });
    badges_.erase(it);
}

void Combat::updateDamage() {
    const double current = active_->current.damage.get();
    auto& b = ensureBadge("damage");
    // Without a base value the current one stands in, which gives white. With a base of 5, a
    // current 3 is lightRed and 7 is lightGreen.
    b->animateChange(current, compare(current, active_->base.damage.get().value_or(current)));
    // The damage badge is kept but hidden while the card cannot attack; noAttack is read at each
    // damage update.
    b->isVisible = !active_->noAttack.get();
}

// Colours health against the maximum first and the base second. With base 10 and maximum 12, a
// current 12 is lightGreen and 11 is lightRed; with both at 10, a current 10 is white. A missing
// maximum falls back to the current value and a missing base to the maximum.
void Combat::updateHp() {
    const double current = active_->current.hp.get();
    const double maxHp = active_->max.hp.get().value_or(current);
    const double baseHp = active_->base.hp.get().value_or(maxHp);
    std::string color = "white";
    if (current < maxHp) color = "lightRed";
    else if (maxHp != baseHp && current == maxHp) color = "lightGreen";
    ensureBadge("health")->animateChange(current, color);
}

void Combat::updateArmor() {
    const double current = active_->current.armor.get();
    // Zero or less means no armor, so the badge goes away instead of showing 0; thorns follow the
    // same rule.
    if (current <= 0) return removeBadge("armor");
    ensureBadge("armor")->animateChange(current, compare(current, active_->base.armor.get().value_or(current)));
}

void Combat::updateThorns() {
    const double current = active_->current.thorns.get();
    if (current <= 0) return removeBadge("thorns");
    ensureBadge("thorns")->animateChange(current, compare(current, active_->base.thorns.get().value_or(current)));
}

// Ready state and the lock chain.

void Combat::onReady() {
    fadeTo(image, 1, ART_FADE_MS, {}, transitionTag);
    // Badges get true on the first ready event and false on later ones.
    for (auto& [kind, b] : badges_)
        if (b) b->activate(!initialized_);
    updateChain(initialized_);
    // Must stay last: the badge loop and updateChain above need the old value to tell the first
    // event from later ones.
    initialized_ = true;
}

void Combat::removeChain() {
    if (!chainAnimator_) return;
    std::weak_ptr<core::animator::Animator> weak = chainAnimator_;
    // Clearing the field before the fade lets updateChain put up a new chain while the old one
    // fades; the effect layer holds the old one until the callback removes it.
    chainAnimator_ = nullptr;
    fadeTo(weak.lock(), 0, CHAIN_FADE_MS, [weak] {
        if (auto c = weak.lock()) c->removeSelf();
    });
}

void Combat::updateChain(bool fadeIn) {
    const bool ready = active_->ready.get();
    // isReady_ is empty until the first call, so that call always goes through; later calls with
    // an unchanged state do nothing.
    if (isReady_ && *isReady_ == ready) return;
    isReady_ = ready;
    // The frame fades in only when a chain is taken off. A card that goes from ready to locked has
    // no chain yet, so fadeIn is dropped there.
    if (chainAnimator_) removeChain();
    else fadeIn = false;
    if (!ready) {
        chainAnimator_ = core::animator::Animator::create(LOCK_CHAIN);
        // Index 1 is the bottom of the layer, so other effects are drawn over the chain.
        layer.effect->insert(1, chainAnimator_);
        chainAnimator_->alpha = 0.01;
        fadeTo(chainAnimator_, 1, CHAIN_FADE_MS);
    }
    const auto* controller = element::combat::Controller::current();
    // Without a current controller the icons count as always active. Otherwise they are shown
    // inactive only while the card is locked and the controller does not keep them active.
    const bool alwaysActive = controller ? controller->areAbilityIconsAlwaysActive() : true;
    showAbilities(!ready && !alwaysActive);
    if (fadeIn) {
        border->alpha = 0;
        fadeTo(border, 1, FRAME_FADE_MS, {}, transitionTag);
    }
}

// Rebuilds the whole icon row, since the inactive look is given to each icon when it is created.
void Combat::showAbilities(bool inactive) {
    if (abilities_) abilities_->removeSelf();
    abilities_ = platform::Group::create();
    int position = 1;
    for (const auto& name : active_->getAbilities()) {
        auto icon = component::AbilityIcon::create(name, "compact", inactive);
        icon->x = (position++ - 1) * ABILITY_SPACING;
        abilities_->insert(icon);
    }
    // Centres the row: three icons take two spacings plus 34 for the last one, and half of that is
    // subtracted from the centre. An empty row has width 0.
    const double rowWidth = abilities_->numChildren() > 0 ? (abilities_->numChildren() - 1) * ABILITY_SPACING + 34 : 0;
    abilities_->x = ABILITY_CENTRE_X - rowWidth / 2;
    abilities_->y = ABILITY_Y;
    layer.card->insert(abilities_);
}

// Spell-target border.

void Combat::highlightSpellTarget(bool state) {
    // The picture is handed over as a factory, and the highlight member remembers what is shown
    // between calls. It sits 7 units left of and above the frame.
    element::combat::switchHighlight(
        highlight, state, [] { return element::card::image(std::string(COMBAT_UI) + "spellborder.png", 158, 211, -7, -7); },
        layer.background, true, HIGHLIGHT_FADE_MS);
}

// State effects.

// The card layer's own rectangle is the frame.
double Combat::cardLayerCentreX() const { return layer.card->x + FRAME_CENTRE_X; }
double Combat::cardLayerCentreY() const { return layer.card->y + FRAME_CENTRE_Y; }

// Compares the wanted state with the slot, so repeating a state does nothing. An effect that
// cannot be built leaves the slot empty, and the next request tries again.
void Combat::switchEffect(platform::DisplayObjectPtr& slot, bool state, const std::string& className,
                          std::function<void(platform::DisplayObject&)> place, const std::shared_ptr<platform::Group>& into,
                          bool atBottom) {
    if (state && !slot) {
        auto e = preset(className, "");
        if (!e) return;
        if (atBottom) into->insert(1, e);
        else into->insert(e);
        place(*e);
        e->alpha = 0;
        e->run();
        fadeTo(e, 1, STATE_FADE_MS);
        slot = e;
    } else if (!state && slot) {
        std::weak_ptr<platform::DisplayObject> weak = slot;
        // The slot is emptied before the fade-out, so switching on again in the meantime starts a
        // new effect, while the callback stops and removes only the old one.
        slot = nullptr;
        fadeTo(weak.lock(), 0, STATE_FADE_MS, [weak] {
            auto e = weak.lock();
            if (!e) return;
            if (auto p = std::dynamic_pointer_cast<effect::Preset>(e)) p->stop(nullptr);
            e->removeSelf();
        });
    }
}

void Combat::setStunAnimation(bool state) {
    // The stun effect is centred 10 left of and 40 above the frame's centre.
    const double cx = cardLayerCentreX() - 10, cy = cardLayerCentreY() - 40;
    switchEffect(stunEffect_, state, "combat.card.Stun", [this, cx, cy](platform::DisplayObject& e) { centreOn(e.shared_from_this(), cx, cy); },
                 layer.effect, false);
}

void Combat::setAuraAnimation(bool state) {
    auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
    // The aura goes to the bottom of the card itself, not into a layer, so it is drawn behind the
    // whole front face.
    switchEffect(auraEffect_, state, "combat.card.Aura",
                 [](platform::DisplayObject& e) { centreOn(e.shared_from_this(), FRAME_CENTRE_X, FRAME_CENTRE_Y); }, self, true);
}

void Combat::setPoisonedAnimation(bool state) {
    // The health badge is touched only if the slot really changed, not on a repeated state or when
    // the effect could not be built.
    const bool was = poisonedEffect_ != nullptr;
    switchEffect(poisonedEffect_, state, "combat.card.Poisoned",
                 [](platform::DisplayObject& e) { centreOn(e.shared_from_this(), 100, 153); }, layer.values, false);
    if (was == (poisonedEffect_ != nullptr)) return;
    if (auto h = badge("health")) {
        // The effect has just been inserted above the badges at the health badge's position.
        // Raising the badge keeps its number readable, and an alpha of 0.8 lets the effect show
        // through.
        if (state) h->toFront();
        fadeTo(h, state ? 0.8 : 1, STATE_FADE_MS);
    }
}

// Gives null for an unknown kind, for a state that is off, and for an effect that is already
// fading out.
platform::DisplayObjectPtr Combat::stateEffect(const std::string& kind) const {
    if (kind == "stun") return stunEffect_;
    if (kind == "aura") return auraEffect_;
    if (kind == "poisoned") return poisonedEffect_;
    return nullptr;
}

// Decorations.

std::shared_ptr<effect::Preset> Combat::decoration(const std::string& type) const {
    auto it = decorations.find(type);
    return it == decorations.end() ? nullptr : it->second;
}

// Keeps one decoration per type. onAdded also runs when the type is already there or its effect
// cannot be built, so a caller waiting for it is not left hanging.
void Combat::addDecoration(const std::string& type, Done onAdded, bool hideStartAnimation) {
    if (decorations.count(type)) {
        if (onAdded) onAdded();
        return;
    }
    auto d = preset("combat.card.Decoration", type);
    if (!d) {
        if (onAdded) onAdded();
        return;
    }
    layer.decoration->insert(d);
    centreOn(d, cardLayerCentreX() + d->config.offsetX, cardLayerCentreY() + d->config.offsetY);
    decorations[type] = d;
    rearrangeDecorationLayer();
    std::weak_ptr<effect::Preset> weak = d;
    if (hideStartAnimation) {
        // Skipping the start animation goes straight to idle, and onAdded runs before this method
        // returns.
        d->runSequence("idle", false, nullptr);
        if (onAdded) onAdded();
        return;
    }
    // onAdded waits for the start sequence and runs even if the decoration is gone by then; the
    // idle loop follows only if it is still there.
    d->runSequence("start", false, [weak, onAdded] {
        if (onAdded) onAdded();
        if (auto p = weak.lock(); p && !p->isRemoved()) p->runSequence("idle", false, nullptr);
    });
}

void Combat::rearrangeDecorationLayer() {
    std::vector<std::shared_ptr<effect::Preset>> order;
    for (const auto& [type, d] : decorations) order.push_back(d);
    // A missing layer counts as 0, and equal layers keep the map's order. Raising them in
    // ascending order leaves the highest on top: layers 2, none and 1 are raised as none, 1, 2.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a->config.layer.value_or(0) < b->config.layer.value_or(0); });
    for (const auto& d : order) d->toFront();
}

void Combat::removeDecoration(const std::string& type, Done onFinished) {
    auto d = decoration(type);
    if (!d) {
        if (onFinished) onFinished();
        return;
    }
    std::weak_ptr<Combat> weak = weakSelf();
    std::weak_ptr<effect::Preset> weakDeco = d;
    // The map entry stays until the fade ends.
    fadeTo(d, 0, STATE_FADE_MS, [weak, weakDeco, type, onFinished] {
        auto deco = weakDeco.lock();
        if (auto s = weak.lock(); s && deco) {
            auto it = s->decorations.find(type);
            // Erased only if the entry is still this very object; deco keeps it alive past the
            // erase so that removeSelf can follow.
            if (it != s->decorations.end() && it->second == deco) s->decorations.erase(it);
        }
        if (deco) deco->removeSelf();
        if (onFinished) onFinished();
    });
}

// Animations.

void Combat::animateImpact(const std::optional<std::string>& effectId, Done done) {
    // Without an effect id there is nothing to wait for, so done runs at once.
    if (!effectId || effectId->empty()) {
        if (done) done();
        return;
    }
    auto e = preset("combat.card.Impact", *effectId);
    // done comes from a timer, not from the end of the effect: after durationDone if the effect
    // sets one, else after the default time, which also applies when the effect cannot be built.
    // The effect removes itself separately when it has finished, before or after that.
    double wait = DEFAULT_IMPACT_MS;
    if (e) {
        layer.effect->insert(e);
        centreOn(e, cardLayerCentreX() + e->config.offsetX, cardLayerCentreY() + e->config.offsetY);
        std::weak_ptr<effect::Preset> weak = e;
        e->run([weak] {
            if (auto p = weak.lock()) p->removeSelf();
        });
        wait = e->config.durationDone.value_or(DEFAULT_IMPACT_MS);
    }
    after(wait, [done] {
        if (done) done();
    });
}

void Combat::animateValue(const std::string& text, const std::string& color, Done done) {
    core::widget::TextOptions o;
    o.width = 100;
    o.fontSize = "scaling";
    o.fontColor = color;
    o.horizontalAlign = "center";
    o.borderColor = "black";
    o.multiline = false;
    auto number = core::widget::Number::create(text, o);
    layer.effect->insert(number);
    centreOn(number, FRAME_CENTRE_X, FRAME_CENTRE_Y);
    // The number stays for 500 ms after its zoom; done runs when it is removed.
    zoomAndDrop(number, 500, std::move(done));
}

// Expects the amount without a sign, because the minus is put in front here.
void Combat::animateDamage(double damage, Done done) {
    animateValue("-" + core::widget::Text::numberText(damage), "lightRed", std::move(done));
}

void Combat::animateHeal(double heal, Done done) {
    animateValue("+" + core::widget::Text::numberText(heal), "lightGreen", std::move(done));
}

void Combat::animateStunResis() {
    core::widget::TextOptions o;
    o.width = 150;
    o.fontSize = "header1";
    o.fontColor = "white";
    o.horizontalAlign = "center";
    o.borderColor = "black";
    auto text = core::widget::Text::create(translate("combat", "resisted"), o);
    layer.effect->insert(text);
    centreOn(text, FRAME_CENTRE_X, FRAME_CENTRE_Y);
    // Nobody waits for this text, so there is no done callback; it stays 800 ms after the zoom,
    // longer than a damage number.
    zoomAndDrop(text, 800, nullptr);
}

void Combat::animateTriggerHighlight(Done done) {
    auto e = preset("combat.card.Trigger", "");
    // A missing effect still reports done, so the sequence that triggered the highlight goes on.
    if (!e) {
        if (done) done();
        return;
    }
    e->x = -10;
    e->y = -10;
    layer.effect->insert(e);
    std::weak_ptr<effect::Preset> weak = e;
    e->run([weak, done] {
        if (auto p = weak.lock()) p->removeSelf();
        if (done) done();
    });
}

void Combat::animateSpawn(const std::string& effectId, Done done) {
    // An empty id selects the default spawn effect. If none can be built, done runs at once, but
    // the sound and the fade-in below still play.
    auto e = preset("combat.card.Spawn", effectId.empty() ? "default" : effectId);
    if (e) {
        layer.effect->insert(e);
        centreOn(e, cardLayerCentreX(), cardLayerCentreY());
        std::weak_ptr<effect::Preset> weak = e;
        e->run([weak, done] {
            if (auto p = weak.lock()) p->removeSelf();
            if (done) done();
        });
    } else if (done) {
        done();
    }
    element::combat::playSound("K4_Card_Reveal_v01");
    // The card's content stays invisible for 300 ms and then fades in over 900 ms, so it is
    // complete after 1200 ms. The effect layer is left out, so that the spawn effect is visible
    // from the start. done follows that effect, not this fade.
    for (const auto& l : {layer.card, layer.decoration, layer.values}) {
        l->alpha = 0;
        platform::TransitionParams p;
        p.properties = {{"alpha", 1}};
        p.time = 900;
        p.delay = 300;
        p.tag = transitionTag;
        platform::runtime().transitions().to(l, std::move(p));
    }
}

void Combat::animateDeath(const std::optional<std::string>& effectId, Done done) {
    const std::string id = effectId && !effectId->empty() ? *effectId : "default";
    // The dying part of the card goes into a group of its own, which a masking death dissolves.
    auto dying = platform::Group::create();
    // The group goes to the bottom of the front face, below the effect layer, which stays outside
    // and is not dissolved with the card.
    front->insert(1, dying);
    // Inserting in this order keeps the layers stacked as build arranged them.
    for (const auto& l : {layer.background, layer.card, layer.decoration, layer.values}) dying->insert(l);
    // The chain lives in the effect layer and would otherwise stay on screen while the card
    // disappears.
    removeChain();
    const double cx = cardLayerCentreX(), cy = cardLayerCentreY();
    auto death = effect::combat::card::Death::create(id, dying);
    // The death effect goes into the card itself, above the front face and outside the group it
    // may dissolve.
    insert(death);
    centreOn(death, cx + death->config.offsetX, cy + death->config.offsetY);
    const bool masked = death->hasMaskedCard();
    // An effect that gives no positive duration gets the default one.
    const double duration = death->getDurationDone() > 0 ? death->getDurationDone() : DEFAULT_DEATH_MS;
    std::weak_ptr<effect::combat::card::Death> weakDeath = death;
    death->run([weakDeath] {
        if (auto d = weakDeath.lock()) d->removeSelf();
    });
    std::weak_ptr<Combat> weak = weakSelf();
    core::helper::ShakeOptions shake;
    shake.tag = transitionTag;
    // The disappearance starts only after the shake, so done comes after the shake plus the
    // duration. If the card has been removed by then, done is not called.
    shake.onComplete = [weak, masked, duration, done] {
        auto s = weak.lock();
        if (!s || s->isRemoved()) return;
        // Stun and aura are not part of the dying group, so they have to be faded out on their
        // own.
        s->setStunAnimation(false);
        s->setAuraAnimation(false);
        s->setPoisonedAnimation(false);
        // A masking death dissolves the card by itself, so only its duration is waited for;
        // otherwise the layers are faded here and done follows the card layer's fade.
        if (masked) {
            after(duration, [done] {
                if (done) done();
            });
            return;
        }
        fadeTo(s->layer.values, 0, duration);
        fadeTo(s->layer.decoration, 1, duration);
        fadeTo(s->layer.card, 0, duration, [done] {
            if (done) done();
        });
    };
    core::helper::animator().shake(shared_from_this(), std::move(shake));
}

void Combat::onRemove() {
    // The model is shared and may outlive the card, so the callbacks registered under this are
    // taken out of it. The flag skips this for a card that never subscribed or has already
    // unsubscribed.
    if (subscribed_ && active_) {
        auto& c = active_->current;
        c.damage.unsubscribe(this);
        c.hp.unsubscribe(this);
        c.armor.unsubscribe(this);
        c.thorns.unsubscribe(this);
        active_->stunned.unsubscribe(this);
        active_->aura.unsubscribe(this);
        active_->poisoned.unsubscribe(this);
        active_->ready.unsubscribe(this);
        subscribed_ = false;
    }
    Small::onRemove();
}

}  // namespace game::view::element::card
