/*
 * Keeps one process-wide list of registered display objects and orders the stage by calls of
 * toFront. The list says which band an object belongs to; where it lies within the band is known
 * only from the stage's own child order. Placing, raising and restacking all end by lifting the
 * touch band, and change nothing while no display exists.
 */
#include "core/application/layer/StageLayers.h"

#include <algorithm>
#include <memory>

#include "core/ProgrammingError.h"
#include "platform/display/Display.h"
#include "platform/display/Group.h"

namespace core::application::layer {
namespace {

// Holds no ownership: the weak pointer tells whether the object still lives, and the raw `key` is
// only compared, never dereferenced.
struct Entry {
    std::weak_ptr<platform::DisplayObject> object;
    const platform::DisplayObject* key;
    StageLayer layer;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

void prune() {
    std::erase_if(entries(), [](const Entry& e) {
        auto o = e.object.lock();
        return !o || o->isRemoved();
    });
}

bool isTouchBand(StageLayer layer) { return layer == StageLayer::FingerDetector || layer == StageLayer::FlightBlocker; }

std::shared_ptr<platform::Group> stage() {
    if (!platform::Display::exists()) return nullptr;
    return platform::Display::current().stage();
}

bool onStage(const platform::DisplayObjectPtr& object, const std::shared_ptr<platform::Group>& s) {
    return object && s && object->parent() == s;
}

// The touch band to the top, detectors below blockers, each kind in its own stage order.
void raiseTouchBand() {
    auto s = stage();
    if (!s) return;
    std::vector<platform::DisplayObjectPtr> detectors, blockers;
    for (const auto& child : s->children()) {
        auto layer = stageLayerOf(child.get());
        if (layer == StageLayer::FingerDetector) detectors.push_back(child);
        if (layer == StageLayer::FlightBlocker) blockers.push_back(child);
    }
    // Each toFront goes above everything before it, so blockers must follow detectors: stage order
    // B1, D1, B2, D2 ends as D1, D2, B1, B2.
    for (const auto& d : detectors) d->toFront();
    for (const auto& b : blockers) b->toFront();
}

void registerLayer(const platform::DisplayObjectPtr& object, StageLayer layer) {
    // Stale entries go first, since a new object may get the address of a dead one and would
    // otherwise match its entry, whose weak pointer stays expired.
    prune();
    for (auto& e : entries())
        if (e.key == object.get()) {
            e.layer = layer;
            return;
        }
    entries().push_back(Entry{object, object.get(), layer});
}

}  // namespace

std::optional<StageLayer> stageLayerOf(const platform::DisplayObject* object) {
    if (!object) return std::nullopt;
    for (const auto& e : entries()) {
        if (e.key != object) continue;
        auto o = e.object.lock();
        if (!o || o->isRemoved()) return std::nullopt;
        return e.layer;
    }
    return std::nullopt;
}

void placeOnStage(const platform::DisplayObjectPtr& object, StageLayer layer) {
    if (!object) throw ProgrammingError("placeOnStage: no display object");
    auto s = stage();
    if (!s) return;
    // The insertion must come first, because bringToFront ignores an object whose parent is not
    // the stage, and the registration second, because raiseTouchBand finds its objects through
    // stageLayerOf.
    s->insert(object);
    registerLayer(object, layer);
    bringToFront(object);
}

void bringToFront(const platform::DisplayObjectPtr& object) {
    auto s = stage();
    if (!onStage(object, s)) return;
    object->toFront();
    raiseTouchBand();
}

void restack() {
    auto s = stage();
    if (!s) return;
    prune();
    for (const auto& child : s->children()) {
        auto layer = stageLayerOf(child.get());
        // Touch objects are passed over here, as raiseTouchBand lifts them afterwards in their own
        // order.
        if (layer && !isTouchBand(*layer)) child->toFront();
    }
    raiseTouchBand();
}

}  // namespace core::application::layer
