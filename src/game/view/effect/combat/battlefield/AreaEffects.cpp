/*
 * Creates the battlefield particle effects from one table that pairs an id with its class name,
 * emitters, duration and movement. create() copies a row into a new effect and builds its
 * particles; onStart() later reads the stored movement and the parent's size to start a
 * transition. The registrar walks the same table, so a new row is registered without further code,
 * but a new kind of movement also needs a case in onStart().
 */
#include "game/view/effect/combat/battlefield/AreaEffects.h"

#include <algorithm>

#include "game/view/effect/Registry.h"
#include "platform/runtime/Runtime.h"

namespace game::view::effect::combat::battlefield {

namespace {
struct Row {
    const char* id;
    const char* className;
    std::vector<std::string> emitters;  // empty: one file
    std::optional<double> duration;
    AreaEffect::Move move;
};
const std::vector<Row>& rows() {
    // Being local to the function, the table is built on first use, so it is ready when the
    // registrar below runs during static initialisation. It is never changed, which keeps the
    // pointers from find() valid.
    static const std::vector<Row> r{
        {"burningRage", "BurningRage", {"emitter1", "emitter2"}, std::nullopt, AreaEffect::Move::Down},
        {"callOfTheSea", "CallOfTheSea", {"emitter1", "emitter2"}, std::nullopt, AreaEffect::Move::Across},
        {"cleansingStorm", "CleansingStorm", {"emitter1", "emitter2"}, std::nullopt, AreaEffect::Move::Sweep},
        {"curseOfElements", "CurseOfElements", {"emitter1", "emitter2", "emitter3"}, std::nullopt, AreaEffect::Move::Stay},
        {"inferno", "Inferno", {}, 1000.0, AreaEffect::Move::DownFast},
    };
    return r;
}
const Row* find(const std::string& id) {
    for (const auto& r : rows())
        if (id == r.id) return &r;
    return nullptr;
}
}  // namespace

std::optional<std::string> AreaEffect::classNameOf(const std::string& id) {
    if (auto r = find(id)) return std::string("combat.battlefield.") + r->className;
    return std::nullopt;
}

std::shared_ptr<AreaEffect> AreaEffect::create(const std::string& id) {
    const Row* r = find(id);
    // An id without a row yields null, so callers have to check the result.
    if (!r) return nullptr;
    auto e = platform::makeDisplayObject<AreaEffect>();
    e->id_ = id;
    e->className_ = std::string("game.view.effect.combat.battlefield.") + r->className;
    e->move_ = r->move;
    std::optional<std::vector<std::string>> list;
    // An empty emitter list is passed to build() as no list at all, which is how "inferno" asks
    // for its single file.
    if (!r->emitters.empty()) list = r->emitters;
    e->build("impact/" + id, list, r->duration, std::nullopt);
    // This value is separate from the movement: the sweep in onStart() takes 2000, not 1200.
    if (r->move == Move::Sweep) e->options.durationToComplete = 1200;
    return e;
}

void AreaEffect::onStart() {
    auto p = parent();
    // Without a parent both sizes are 0, so a sweep would run from -60 only to 60. With a width of
    // 1000 it ends at 1060, past the right edge.
    const double w = p ? p->contentWidth() : 0, h = p ? p->contentHeight() : 0;
    platform::TransitionParams t;
    switch (move_) {
        case Move::Down:
            y = -20;
            t.properties = {{"y", h}};
            t.time = duration();
            break;
        case Move::Across:
            x = 40;
            t.properties = {{"x", w - 60}};
            t.time = duration();
            break;
        case Move::Sweep:
            x = -60;
            t.properties = {{"x", w + 60}};
            t.time = 2000;
            t.transition = "inOutSine";
            break;
        case Move::DownFast:
            y = 0;
            t.properties = {{"y", h}};
            t.time = 1000;
            break;
        // Returns before the transition is requested, since there is no target to move to.
        case Move::Stay:
            return;
    }
    platform::runtime().transitions().to(shared_from_this(), t);
}

namespace {
struct Registrar {
    Registrar() {
        for (const auto& r : rows()) {
            const std::string id = r.id;
            // The name matches what classNameOf() returns. The lambda holds its own copy of the id
            // and ignores the argument it is called with.
            registerEffect(std::string("combat.battlefield.") + r.className,
                           [id](const std::string&) -> std::shared_ptr<platform::DisplayObject> { return AreaEffect::create(id); });
        }
    }
} registrar;
}  // namespace

}  // namespace game::view::effect::combat::battlefield
