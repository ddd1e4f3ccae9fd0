/*
 * Shows looping effects side by side and, on a framed stage, plays a list of further effects one
 * after another without end. onCreate makes the timer tag, lets populate build the row and the
 * stage, and starts playNext. From then on playNext keeps itself going: it clears the stage,
 * starts the next entry and schedules its own next call once the effect reports its end or a time
 * limit passes. These timers carry the scene's tag, and onDestroy cancels them by it.
 */
#include "game/view/scene/dev/EffectGallery.h"

#include "core/ClassRegistry.h"
#include "core/helper.h"
#include "game/view/effect/Features.h"
#include "game/view/effect/Registry.h"
#include "game/view/effect/codeEffect/BloomEffect.h"
#include "game/view/effect/combat/AbstractHighlight.h"
#include "game/view/effect/combat/SpellHighlight.h"
#include "game/view/effect/combat/background/FireAnimation.h"
#include "game/view/effect/combat/background/LavaLines.h"
#include "game/view/effect/combat/card/Death.h"
#include "game/view/effect/combat/card/Highlight.h"
#include "game/view/effect/combat/endTurn/Transitions.h"
#include "game/view/effect/resource/Rotating.h"
#include "game/view/effect/screenBackground/Default.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::view::scene::dev {

ORV_REGISTER_CLASS(EffectGallery::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<EffectGallery>(); });

namespace {
namespace fx = game::view::effect;
// The centre of the stage. The 400 by 330 frame around it covers x 930 to 1330 and y 305 to 635,
// and effects on the stage use coordinates relative to this point.
constexpr double STAGE_X = 1130, STAGE_Y = 470;

std::shared_ptr<core::widget::Text> caption(const std::string& text) {
    return core::widget::Text::create(text, {.fontSize = "info", .fontColor = "white"});
}

template <class T>
std::shared_ptr<T> place(const std::shared_ptr<platform::Group>& g, std::shared_ptr<T> o, double x, double y) {
    o->x = x;
    o->y = y;
    g->insert(o);
    return o;
}
}  // namespace

EffectGallery::EffectGallery() : Scene("game", "dev.effectGallery") {}

// Pairs of effect name and parameter in playing order, with an empty parameter where the effect
// takes none. The list is built on the first call and then kept, so references into it stay valid.
const std::vector<std::pair<std::string, std::string>>& EffectGallery::playlist() {
    static const std::vector<std::pair<std::string, std::string>> list = [] {
        std::vector<std::pair<std::string, std::string>> l;
        for (const char* id : {"fireball", "heal", "air", "lightning", "lavapools", "solarArrow", "orderToAttack"})
            l.emplace_back("combat.card.Impact", id);
        for (const char* id : {"default", "blazingPortal"}) l.emplace_back("combat.card.Spawn", id);
        for (const char* id : {"default", "fire", "earth"}) l.emplace_back("combat.card.Death", id);
        for (const char* id : {"heal", "flamestrike", "musicNote"}) l.emplace_back("combat.character.Impact", id);
        for (const char* id : {"fireball", "barrel", "musicNote"}) l.emplace_back("combat.Projectile", id);
        l.emplace_back("combat.card.Drop", "");
        l.emplace_back("combat.card.Trigger", "");
        for (const char* c : {"BurningRage", "CallOfTheSea", "CleansingStorm", "CurseOfElements", "Inferno"})
            l.emplace_back(std::string("combat.battlefield.") + c, "");
        for (const auto& n : fx::combat::endTurn::Transition::classNames()) l.emplace_back("combat.endTurn." + n, "");
        for (const auto& n : fx::featureSpriteNames()) l.emplace_back(n, "");
        l.emplace_back("achievements._Reached", "");
        l.emplace_back("bloom", "FadeInOut");
        l.emplace_back("bloom", "LeftTopToRightBottom");
        l.emplace_back("booster.Explosion", "");
        l.emplace_back("general.Firework", "");
        return l;
    }();
    return list;
}

void EffectGallery::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    // Set before playNext, which gives this tag to the timers it starts; without it onDestroy
    // could not find them.
    tag_ = core::helper::generateId();
    populate(view());
    playNext();
}

void EffectGallery::onDestroy(const platform::SceneEvent& event) {
    // The scene may be destroyed after the runtime has gone, when there are no timers left to
    // cancel.
    if (platform::Runtime::exists()) platform::runtime().timers().cancelTag(tag_);
    Scene::onDestroy(event);
}

void EffectGallery::populate(const std::shared_ptr<platform::Group>& g) {
    auto background = platform::Rect::create(1365, 768);
    background->setFillColor(0.12f, 0.1f, 0.14f, 1);
    g->insert(background);
    place(g, caption("Effect gallery"), 20, 8);

    auto fire = fx::combat::background::FireAnimation::create(g);
    fire->runSequence("idle");
    fire->playerTurn();
    auto lava = place(g, fx::combat::background::LavaLines::create(), -100, 0);
    lava->run();
    lava->showActive("self");

    // Looping presets in a row.
    double x = 70;
    for (const auto& [name, param] : std::vector<std::pair<std::string, std::string>>{
             {"combat.card.Aura", ""}, {"combat.card.Stun", ""}, {"combat.card.Poisoned", ""}, {"combat.Rift", ""},
             {"combat.Targeting", ""}, {"combat.Manabar", ""}, {"combat.battlefield.Field", "lavapools"},
             {"combat.card.Decoration", "immunity"}}) {
        // The cast gives null both when the effect could not be built and when it is not a Preset.
        // Such an entry is skipped before x moves on, so the row has no gap.
        auto e = std::dynamic_pointer_cast<fx::Preset>(fx::buildEffect(name, param));
        if (!e) continue;
        place(g, e, x, 520);
        // Presets with an "idle" sequence show that one; the others are run as a whole.
        if (e->hasSequence("idle")) e->runSequence("idle", false, nullptr);
        else e->run(nullptr, true);
        // The label is the part after the last dot, so "combat.card.Aura" becomes "Aura". A name
        // without a dot would be kept whole, since npos + 1 wraps to 0.
        auto label = place(g, caption(name.substr(name.rfind('.') + 1)), x - 40, 600);
        x += 120;
    }
    auto spell = place(g, fx::combat::SpellHighlight::create(), 70, 680);
    spell->run(true);
    auto cardHighlight = place(g, fx::combat::card::Highlight::create(), 200, 680);
    cardHighlight->xScale = cardHighlight->yScale = 0.6;
    cardHighlight->run(true);
    double rx = 330;
    for (const char* type : {"fire", "air", "water", "earth", "gold"}) {
        auto r = place(g, fx::resource::Rotating::create(type), rx, 660);
        r->run();
        rx += 60;
    }

    auto frame = platform::Rect::create(400, 330);
    frame->setFillColor(0.2f, 0.2f, 0.25f, 1);
    frame->anchorX = frame->anchorY = 0.5;
    place(g, frame, STAGE_X, STAGE_Y);
    stage_ = std::make_shared<platform::Group>();
    place(g, stage_, STAGE_X, STAGE_Y);
    // Starts empty, as playNext fills it in; it sits at (940, 310), just inside the frame's upper
    // left corner.
    caption_ = place(g, caption(""), STAGE_X - 190, STAGE_Y - 160);
}

void EffectGallery::playNext() {
    // Ends the cycle once the stage is gone: nothing is scheduled any more.
    if (!stage_ || stage_->isRemoved()) return;
    stage_->removeChildren();
    const auto& list = playlist();
    // The counter only grows, and the remainder starts the list over after its last entry.
    const auto& [name, param] = list[next_ % list.size()];
    ++next_;
    // Shows for example combat.card.Impact "heal", or the bare name when there is no parameter.
    caption_->setText(name + (param.empty() ? "" : " \"" + param + "\""), true);
    // The callbacks hold the scene weakly, so a waiting timer or a running effect does not keep it
    // alive. shared_from_this needs a scene owned by a shared_ptr, as the registered constructor
    // makes it.
    std::weak_ptr<EffectGallery> weak = std::static_pointer_cast<EffectGallery>(shared_from_this());
    // The effect's own callback and the time limit below both call onDone, and only the first may
    // count: a second would start another chain of playNext calls that cuts effects short. The
    // flag is on the heap because the copies of onDone must share it after this method has
    // returned. The limit timer is not cancelled when an effect ends early; it finds the flag set
    // and does nothing.
    auto done = std::make_shared<bool>(false);
    auto onDone = [weak, done] {
        if (*done) return;
        *done = true;
        if (auto self = weak.lock())
            platform::runtime().timers().performWithDelay(PAUSE_MS, [weak](const platform::TimerEvent&) {
                if (auto s = weak.lock()) s->playNext();
            }, 1, self->tag_);
    };
    // Endless effects (and any that never calls back) leave the stage after a while.
    platform::runtime().timers().performWithDelay(ENDLESS_MS, [onDone](const platform::TimerEvent&) { onDone(); }, 1, tag_);

    if (name == "bloom") {
        auto card = platform::Rect::create(150, 200);
        card->setFillColor(0.8f, 0.5f, 0.2f, 1);
        card->anchorX = card->anchorY = 0.5;
        stage_->insert(card);
        auto bloom = fx::codeEffect::BloomEffect::create(card, {.effectName = param, .time = 1000});
        // The bloom is not put on the stage itself, so the callback captures it to keep it alive
        // while it runs.
        bloom->run([bloom, onDone] { onDone(); });
        return;
    }
    if (name == "booster.Explosion") {
        auto e = fx::booster::Explosion::create(0, 0);
        stage_->insert(e);
        e->run(onDone);
        return;
    }
    if (name == "general.Firework") {
        auto f = fx::general::Firework::create(0, -40);
        stage_->insert(f);
        // Runs without a callback, so the time limit is what moves the gallery on.
        f->run();
        return;
    }
    if (name == "combat.card.Death") {
        // The death effect works on an existing card, so a plain rectangle stands in for one and
        // is on the stage before the effect is made.
        auto card = platform::Rect::create(120, 160);
        card->setFillColor(0.3f, 0.4f, 0.7f, 1);
        card->anchorX = card->anchorY = 0.5;
        stage_->insert(card);
        auto d = fx::combat::card::Death::create(param, card);
        stage_->insert(d);
        d->run(onDone);
        return;
    }
    auto e = fx::buildEffect(name, param);
    // An effect that cannot be built is passed over after the usual pause rather than leaving the
    // stage empty until the time limit.
    if (!e) {
        onDone();
        return;
    }
    stage_->insert(e);
    // How an effect is started depends on its type, and a Preset brings its own offset from the
    // stage's centre.
    if (auto p = std::dynamic_pointer_cast<fx::Preset>(e)) {
        e->x = p->config.offsetX;
        e->y = p->config.offsetY;
        p->run(onDone);
    } else if (auto t = std::dynamic_pointer_cast<fx::combat::endTurn::Transition>(e)) {
        // No callback is passed here, so a transition stays until the time limit; so does an
        // effect of none of these three types, which is inserted but not started.
        t->run(nullptr);
    } else if (auto a = std::dynamic_pointer_cast<fx::Particle>(e)) {
        // Moves the origin from the centre to the frame's upper left, at 1130 - 200 = 930 and 470
        // - 160 = 310.
        e->x = -200;
        e->y = -160;
        a->run(onDone);
    }
}

}  // namespace game::view::scene::dev
