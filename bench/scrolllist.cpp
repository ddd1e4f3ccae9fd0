// Cost of one frame of a virtualised scroll list while it scrolls, for lists of growing length:
// only the rows near the view are built, so the cost should not grow with the item count.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/widget/ScrollListVertical.h"
#include "platform/display/Display.h"
#include "platform/engine/Engine.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace {

using core::widget::scrollListVertical::Item;

// An item whose loaded face is a few display objects, like a small card.
class CardItem : public Item {
public:
    CardItem(int faceObjects) : Item(166.0, 259.0, nullptr, TapFunction{}), faceObjects(faceObjects) {}
    static std::shared_ptr<CardItem> make(int faceObjects) {
        auto item = platform::makeDisplayObject<CardItem>(faceObjects);
        item->build();
        return item;
    }

protected:
    void loadResources() override {
        if (faceObjects == 0) return;
        face = std::make_shared<platform::Group>();
        for (int i = 1; i < faceObjects; ++i) face->insert(platform::Rect::create(150 - 10 * i, 240 - 20 * i));
        insert(face);
    }
    void unloadResources() override {
        if (face) face->removeSelf();
        face.reset();
    }

private:
    int faceObjects;
    std::shared_ptr<platform::Group> face;
};

// Every frame the content moves 40 points down the list (a steady scroll), wrapping at the end.
// Arguments: the item count and the display objects an item builds when loaded (0: none, which
// leaves the list's own bookkeeping).
void BM_ScrollListFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const auto faceObjects = static_cast<int>(state.range(1));
    platform::Runtime rt{platform::RuntimeOptions{.manualClock = true}};
    platform::Display display;
    auto list = core::widget::ScrollListVertical::create();
    std::vector<platform::DisplayObjectPtr> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back(CardItem::make(faceObjects));
    list->initWithItems(items);
    rt.advance(600);
    const double bottom = list->minContentY();
    double y = 0;
    for (auto _ : state) {
        y -= 40;
        if (y < bottom) y = 0;
        list->scrollToPosition(y, 0);
        rt.advanceFrames(1);
    }
    state.counters["rows"] = list->getNumberOfRows();
    list->removeSelf();
}
BENCHMARK(BM_ScrollListFrame)
    ->ArgsProduct({{100, 1000, 10000}, {7, 0}})
    ->ArgNames({"items", "faceObjects"})
    ->Unit(benchmark::kMicrosecond);

// The same with the real renderer in headless mode: every frame also draws the stage.
void BM_ScrollListFrameDrawn(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    platform::EngineOptions o;
    o.headless = true;
    o.manualClock = true;
    o.resourceDir = ORV_RESOURCE_DIR;
    o.audioDriver = "dummy";
    std::unique_ptr<platform::Engine> engine;
    try {
        engine = std::make_unique<platform::Engine>(o);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    auto list = core::widget::ScrollListVertical::create();
    std::vector<platform::DisplayObjectPtr> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back(CardItem::make(7));
    list->initWithItems(items);
    engine->runtime().advance(600);
    const double bottom = list->minContentY();
    double y = 0;
    for (auto _ : state) {
        y -= 40;
        if (y < bottom) y = 0;
        list->scrollToPosition(y, 0);
        engine->runtime().advanceFrames(1);
    }
    list->removeSelf();
}
BENCHMARK(BM_ScrollListFrameDrawn)->Arg(100)->Arg(1000)->Arg(10000)->ArgName("items")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
