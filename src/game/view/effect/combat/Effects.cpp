// The combat effect presets: the fixed sprites, the table-driven classes and the highlights.
#include "core/animator/Binding.h"
#include "game/view/effect/Registry.h"
#include "game/view/effect/combat/Projectile.h"
#include "game/view/effect/combat/SpellHighlight.h"
#include "game/view/effect/combat/SpellSelected.h"
#include "game/view/effect/combat/card/Highlight.h"
#include "platform/runtime/Runtime.h"

namespace game::view::effect::combat {

namespace {

// The time covers the whole pass, not one frame: 30 frames in 1200 ms show each for 40 ms. Without
// a scale the field stays empty.
EffectPreset spriteRow(int count, double time, std::optional<double> scale = std::nullopt) {
    EffectPreset r;
    r.count = count;
    r.time = time;
    r.scale = scale;
    return r;
}

EffectPreset particleRow() {
    EffectPreset r;
    r.type = "particle";
    return r;
}

// For sheets that hold several named sequences, each built by seq(); count and time then belong to
// the sequences and not to the row.
EffectPreset named(nlohmann::json animations, double scale, double offsetX = 0, std::optional<int> layer = std::nullopt) {
    EffectPreset r;
    r.animations = std::move(animations);
    r.scale = scale;
    r.offsetX = offsetX;
    r.layer = layer;
    return r;
}

// Frames count from 1, and a loop count of 0 repeats endlessly. Start 31 with count 30 covers
// frames 31 to 60.
nlohmann::json seq(const char* name, int start, int count, double time, int loops) {
    return {{"name", name}, {"start", start}, {"count", count}, {"time", time}, {"loopCount", loops}};
}

// The row comes in by value, so the edits touch a copy and can be written inline in a table.
EffectPreset with(EffectPreset r, std::function<void(EffectPreset&)> f) {
    f(r);
    return r;
}

// A table-driven preset: the row of `param` (or the fallback), its sheet the prefix and the key.
std::shared_ptr<Preset> fromTable(const char* className, const PresetTable& t, const std::string& param, const std::string& spritePrefix,
                                  const std::string& particlePrefix, int loops) {
    // The sheet name is built from the resolved key and not from the parameter, so an unknown
    // impact name loads "card.impact.fireball", the art that belongs to the fallback row.
    const std::string& key = t.resolve(param);
    const EffectPreset& row = t.row(key);
    // Particle rows ignore the row's own path. The impact "solarArrow" becomes
    // "impact/solarArrow", while the character impact "dagger" becomes "card.impact.dagger"
    // through its path.
    const std::string sheet = row.type == "particle" ? particlePrefix + key : row.path.value_or(spritePrefix) + key;
    return Preset::create(className, key, row, sheet, loops);
}

// A preset of one fixed sheet.
struct Fixed {
    // Serves twice: as it stands it is the registry key, and with "game.view.effect." in front it
    // is the class name given to the preset.
    const char* className;
    const char* sheet;
    int count;
    double time;
    // 0 loops until stopped or removed, 1 plays a single pass.
    int loops;
    double scale;
    const char* fileType = "png";
    bool masked = false;
};

// The registered factories keep references to these rows, so the array must have static lifetime.
// A new row is registered without further code.
const Fixed FIXED[] = {
    {"combat.Manabar", "combat.manabar", 29, 700, 0, 2},
    {"combat.Rift", "combat.rift", 37, 1480, 0, 2},
    {"combat.Targeting", "combat.targeting", 65, 4000, 0, 1.6},
    {"combat.card.Aura", "card.aura", 68, 2720, 0, 2},
    {"combat.card.Drop", "card.drop", 23, 1000, 1, 2},
    {"combat.card.Poisoned", "card.poisoned", 40, 1600, 0, 2},
    {"combat.card.Stun", "card.stun", 60, 2400, 0, 2},
    {"combat.card.Trigger", "card.trigger", 45, 300, 1, 2},
};

// The key is empty because a fixed preset has no variants. The loop count goes both into the row
// and into create(), and the two must agree.
std::shared_ptr<Preset> fixed(const Fixed& f) {
    EffectPreset r = spriteRow(f.count, f.time, f.scale);
    r.loopCount = f.loops;
    r.fileType = f.fileType;
    r.masked = f.masked;
    return Preset::create(std::string("game.view.effect.") + f.className, "", r, f.sheet, f.loops);
}

}  // namespace

// Built on the first call, so it is ready even when code running during static initialization asks
// for it. The last argument names the fallback row, which must be among the keys. Speed is in
// points per ms: at 0.4 the barrel needs 1000 ms for 400 points, where the default of 1 needs 400
// ms.
const PresetTable& Projectile::table() {
    static const PresetTable t{
        {{"fireball", spriteRow(30, 1200, 2)},
         {"mana", spriteRow(30, 1200, 1.75)},
         {"frostball", spriteRow(30, 1200, 2)},
         {"dagger", spriteRow(16, 640, 1)},
         {"bolt", spriteRow(30, 1200, 2)},
         {"waterball", spriteRow(30, 1200, 2)},
         {"barrel", with(spriteRow(16, 640, 1.25), [](auto& r) { r.speed = 0.4; r.anchorY = 0.5; })},
         {"fanaticism", particleRow()},
         {"solarArrow", spriteRow(30, 1200, 1.25)},
         {"slime", spriteRow(30, 1200, 2)},
         {"poison", spriteRow(30, 1200, 2)},
         {"musicNote", particleRow()}},
        "fireball"};
    return t;
}

std::shared_ptr<Projectile> Projectile::create(const std::string& type) {
    auto p = platform::makeDisplayObject<Projectile>();
    const std::string& key = table().resolve(type);
    // A copy, since the anchors filled in below must not reach the shared table.
    EffectPreset row = table().row(key);
    if (row.type == "sprite") {
        // Only missing anchors are filled: the barrel keeps its anchorY of 0.5 and gets 0.5 for
        // anchorX, while a fireball gets 0.5 and 0.25. Particle rows keep what they have.
        row.anchorX = row.anchorX.value_or(0.5);
        row.anchorY = row.anchorY.value_or(0.25);
    }
    p->build("game.view.effect.combat.Projectile", key, row, row.type == "particle" ? "projectile/" + key : "combat.projectile." + key, 0);
    // Only stored here for the caller, which has to move the projectile itself.
    p->speed = row.speed.value_or(1);
    return p;
}

// One sheet holds both sequences: "idle" loops over frames 1 to 30, and "start" plays frames 31 to
// 60 once.
const PresetTable& fieldTable() {
    static const PresetTable t{
        {{"lavapools", named({seq("idle", 1, 30, 1200, 0), seq("start", 31, 30, 1200, 1)}, 1, -10)}}, "lavapools"};
    return t;
}

// The idle of "freeze" is frame 1 alone, held in a loop, and its start runs once over frames 2 to
// 21 at 50 ms each. For "immunity" the idle takes frames 1 to 60 and the start 61 to 80.
const PresetTable& decorationTable() {
    static const PresetTable t{{{"freeze", named({seq("idle", 1, 1, 10000, 0), seq("start", 2, 20, 1000, 1)}, 1, 0, 1)},
                                {"immunity", named({seq("idle", 1, 60, 3000, 0), seq("start", 61, 20, 600, 1)}, 2, -2, 99)}},
                               "freeze"};
    return t;
}

const PresetTable& impactTable() {
    // Arguments after the scale are the blend mode, the x and y offsets and durationDone. An
    // offset alone therefore needs std::nullopt in the blend position.
    auto r = [](int c, double t, double s, std::optional<std::string> blend = std::nullopt, double ox = 0, double oy = 0,
                std::optional<double> done = std::nullopt) {
        EffectPreset p = spriteRow(c, t, s);
        p.blendMode = std::move(blend);
        p.offsetX = ox;
        p.offsetY = oy;
        p.durationDone = done;
        return p;
    };
    // Each key is also the end of the sheet or particle name, so renaming one changes the file it
    // loads. Where durationDone is given it lies below the time of the animation, as 1000 against
    // 2400 for "orderToDefend".
    static const PresetTable t{{{"air", r(25, 100, 1.5, "add", 0, -10)},
                                {"fire", r(25, 100, 1.5, "add", 0, -10)},
                                {"earth", r(25, 100, 1.5, std::nullopt, 0, -10)},
                                {"water", r(25, 100, 1.5, "add", 0, -10)},
                                {"buff", r(42, 1000, 2)},
                                {"fireball", r(46, 1000, 2)},
                                {"lightning", r(26, 1000, 2)},
                                {"dispel", r(47, 1880, 2)},
                                {"restore", r(60, 2400, 2, std::nullopt, 0, 10)},
                                {"heal", r(54, 1200, 2, std::nullopt, 4, -10)},
                                {"boilingStream", r(41, 1640, 2)},
                                {"balance", r(40, 1600, 2)},
                                {"thorns", r(40, 1600, 2)},
                                {"militantness", r(50, 2000, 2)},
                                {"rejuvenate", r(53, 1500, 2, std::nullopt, 0, -10)},
                                {"vengeance", r(53, 1600, 2, std::nullopt, 0, -20)},
                                {"whirlwind", r(46, 1840, 2)},
                                {"burn", r(48, 1400, 2, std::nullopt, 0, -10)},
                                {"explosion_01", r(51, 1400, 2, std::nullopt, 10, 0)},
                                {"dagger", r(18, 1000, 1.25)},
                                {"fanaticism", r(36, 1440, 2)},
                                {"quintessence", r(45, 1800, 2)},
                                {"lifeBinding", r(50, 2000, 2)},
                                {"orderToDefend", r(62, 2400, 2, std::nullopt, 0, 0, 1000)},
                                {"orderToAttack", r(73, 2900, 1, std::nullopt, 0, 0, 1000)},
                                {"slime", r(30, 1200, 2)},
                                {"poison", r(39, 1560, 2)},
                                {"waterSplash", r(30, 1200, 2)},
                                {"storm", r(30, 1200, 2)},
                                {"acidRain", r(40, 1600, 2, std::nullopt, 0, 0, 1200)},
                                {"lavapools", r(60, 2400, 3, std::nullopt, 0, 20, 1600)},
                                {"solarArrow", particleRow()}},
                               "fireball"};
    return t;
}

// The fallback is a row of its own, so an unknown name loads "card.spawn.default".
const PresetTable& spawnTable() {
    static const PresetTable t{{{"default", spriteRow(54, 60, 2)},
                                {"ice", spriteRow(37, 60, 2)},
                                {"water", spriteRow(54, 60, 2)},
                                {"blazingPortal", spriteRow(73, 145, 2)},
                                {"serpentsCurse", spriteRow(45, 90, 2)}},
                               "default"};
    return t;
}

// Each row brings its own path because this table is registered with an empty prefix; a row
// without one would look for a sheet named by the bare key. Two rows borrow sheets from the card
// impacts.
const PresetTable& characterImpactTable() {
    auto r = [](const char* path, int c, double t, double s) {
        EffectPreset p = spriteRow(c, t, s);
        p.path = path;
        return p;
    };
    static const PresetTable t{{{"fireball", r("card.impact.", 46, 1000, 2)},
                                {"dagger", r("card.impact.", 18, 1000, 1.25)},
                                {"heal", r("combat.character.impact.", 54, 1200, 2)},
                                {"flamestrike", r("combat.character.impact.", 60, 2400, 1.5)},
                                {"musicNote", r("combat.character.impact.", 45, 1800, 2)}},
                               "heal"};
    return t;
}

// Highlights.
void AbstractHighlight::run(bool shouldStayVisible) {
    auto sprite = getEffect();
    if (!sprite) return;
    sprite_ = sprite;
    // Hidden before it is inserted, so that it is not drawn at full strength ahead of the fade.
    sprite->alpha = 0;
    insert(sprite);
    std::weak_ptr<AbstractHighlight> weakSelf = std::static_pointer_cast<AbstractHighlight>(shared_from_this());
    std::weak_ptr<Sprite> weakSprite = sprite;
    // Shared ending of both fades. The comparison matters when run() was called again meanwhile:
    // an older fade then removes its own sprite but leaves sprite_ pointing to the newer one.
    auto drop = [weakSelf, weakSprite] {
        auto s = weakSprite.lock();
        if (auto self = weakSelf.lock(); self && self->sprite_ == s) self->sprite_.reset();
        if (s) s->removeSelf();
    };
    platform::TransitionParams in;
    in.properties = {{"alpha", 1}};
    in.time = FADE_MS;
    in.transition = "inQuad";
    in.onStart = [weakSprite] {
        if (auto s = weakSprite.lock()) s->run(nullptr, false);
    };
    in.onCancel = drop;
    // Without staying, the sprite is fully visible at 350 ms and gone at about 700 ms. With
    // staying there is no completion handler, so sprite_ remains set for runSequence() and stop().
    if (!shouldStayVisible)
        in.onComplete = [weakSprite, drop] {
            auto s = weakSprite.lock();
            if (!s) return;
            platform::TransitionParams out;
            out.properties = {{"alpha", 0}};
            out.time = FADE_MS;
            out.transition = "outQuad";
            out.onComplete = drop;
            out.onCancel = drop;
            platform::runtime().transitions().to(s, out);
        };
    platform::runtime().transitions().to(sprite, in);
}

// The callback travels with the sprite: before run() or after the fade-out there is none, and the
// callback is not called.
void AbstractHighlight::runSequence(const std::string& sequence, bool random, std::function<void()> callback) {
    if (sprite_) sprite_->runSequence(sequence, random, std::move(callback));
}

bool AbstractHighlight::hasSequence(const std::string& sequence) const { return sprite_ && sprite_->hasSequence(sequence); }

// Acts on the sprite only while there is one; it starts no fade and leaves sprite_ set.
void AbstractHighlight::stop(std::function<void()> onComplete) {
    if (sprite_) sprite_->stop(std::move(onComplete));
}

std::shared_ptr<SpellHighlight> SpellHighlight::create() { return platform::makeDisplayObject<SpellHighlight>(); }

// Builds a new sprite for each run(). Its endless loop is ended by the removal after the fade, not
// by a frame count.
std::shared_ptr<Sprite> SpellHighlight::getEffect() {
    return Sprite::create("combat.spellHighlight", {{"count", 13}, {"time", 1000}, {"loopCount", 0}}, 1.02);
}

std::shared_ptr<card::Highlight> card::Highlight::create() { return platform::makeDisplayObject<Highlight>(); }

std::shared_ptr<Sprite> card::Highlight::getEffect() {
    return Sprite::create("card.highlight", {{"count", 24}, {"time", 2500}, {"loopCount", 0}}, 2, "jpg", true);
}

std::shared_ptr<SpellSelected> SpellSelected::create() {
    auto s = platform::makeDisplayObject<SpellSelected>();
    EffectPreset r = spriteRow(37, 2000, 1);
    r.loopCount = 0;
    s->build("game.view.effect.combat.SpellSelected", "", r, "combat.spellSelected", 0);
    return s;
}

// Passes both arguments on unchanged; the override exists so that run() can be called here without
// arguments.
void SpellSelected::run(std::function<void()> callback, bool random) { Preset::run(std::move(callback), random); }

namespace {
using Obj = std::shared_ptr<platform::DisplayObject>;
// Highlights and the selection ignore the parameter, the others use it to pick a row. Fields and
// decorations pass 0 loops, impacts and spawns 1. Only the card impacts need a particle prefix, as
// theirs is the only table among these calls with a particle row.
const EffectRegistrar registrars[] = {
    {"combat.SpellHighlight", [](const std::string&) -> Obj { return SpellHighlight::create(); }},
    {"combat.card.Highlight", [](const std::string&) -> Obj { return card::Highlight::create(); }},
    {"combat.SpellSelected", [](const std::string&) -> Obj { return SpellSelected::create(); }},
    {"combat.Projectile", [](const std::string& p) -> Obj { return Projectile::create(p); }},
    {"combat.battlefield.Field",
     [](const std::string& p) -> Obj { return fromTable("game.view.effect.combat.battlefield.Field", fieldTable(), p, "combat.battlefield.field.", "", 0); }},
    {"combat.card.Decoration",
     [](const std::string& p) -> Obj { return fromTable("game.view.effect.combat.card.Decoration", decorationTable(), p, "card.decoration.", "", 0); }},
    {"combat.card.Impact",
     [](const std::string& p) -> Obj { return fromTable("game.view.effect.combat.card.Impact", impactTable(), p, "card.impact.", "impact/", 1); }},
    {"combat.card.Spawn",
     [](const std::string& p) -> Obj { return fromTable("game.view.effect.combat.card.Spawn", spawnTable(), p, "card.spawn.", "", 1); }},
    {"combat.character.Impact",
     [](const std::string& p) -> Obj { return fromTable("game.view.effect.combat.character.Impact", characterImpactTable(), p, "", "", 1); }},
};
struct FixedRegistrar {
    FixedRegistrar() {
        // Capturing the row by reference works because FIXED outlives the factories; a loop over a
        // local copy would leave them dangling.
        for (const auto& f : FIXED) registerEffect(f.className, [&f](const std::string&) -> Obj { return fixed(f); });
    }
} fixedRegistrar;
}  // namespace

}  // namespace game::view::effect::combat
