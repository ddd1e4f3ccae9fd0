// A scroll list under a bitmap mask, drawn by the real renderer in headless GL: screens place a
// mask over the list and fit it with maskScaleX, maskScaleY and maskY.
#include <gtest/gtest.h>

#include "support/GlContext.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/widget/ScrollListVertical.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"

namespace {

using core::widget::ScrollListVertical;
using core::widget::scrollListVertical::Item;

constexpr double ITEM_W = 80, ITEM_H = 100;
constexpr double LIST_W = 400, LIST_H = 300;

// An item whose loaded face is a white rectangle over all of it.
class WhiteItem : public Item {
public:
    using Item::Item;
    static std::shared_ptr<WhiteItem> make() {
        auto item = platform::makeDisplayObject<WhiteItem>(ITEM_W, ITEM_H, nullptr, TapFunction{});
        item->build();
        return item;
    }

protected:
    void loadResources() override {
        face = platform::Rect::create(ITEM_W, ITEM_H);
        face->setFillColor(1, 1, 1, 1);
        insert(face);
    }
    void unloadResources() override {
        face->removeSelf();
        face.reset();
    }

private:
    std::shared_ptr<platform::Rect> face;
};

class ScrollListMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("orv-listmask-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // 8 x 8: opaque in the top half, transparent in the bottom half.
        std::vector<std::uint8_t> px(8 * 8 * 4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) std::fill_n(px.begin() + (y * 8 + x) * 4, 4, std::uint8_t{255});
        maskFile = (dir / "tophalf.png").string();
        ASSERT_TRUE(platform::savePng(maskFile, 8, 8, px));
        std::string error;
        renderer = platform::Renderer::create({.headless = true, .windowWidth = 1024, .windowHeight = 768}, &error);
        if (!renderer) ORV_NO_GL_CONTEXT(error);
        display = std::make_unique<platform::Display>(platform::DisplayOptions{.renderer = renderer.get()});

        list = ScrollListVertical::create(LIST_W, LIST_H);
        list->useDelayedLoading = false;
        std::vector<platform::DisplayObjectPtr> items;
        for (int i = 0; i < 20; ++i) items.push_back(WhiteItem::make());  // 4 rows of 5: the view is full
        list->initWithItems(items);
        list->x = 312;  // placed by its top-left corner: the view spans x 312..712, y 234..534
        list->y = 234;
        display->stage()->insert(list);
        runtime.advanceFrames(1);  // the list's first frame step
    }
    void TearDown() override {
        if (list) list->removeSelf();
        list.reset();
        display.reset();
        renderer.reset();
        std::filesystem::remove_all(dir);
    }
    // Whether the pixel at (x, y) of a freshly drawn frame is white (else it is the black ground).
    bool white(int x, int y) {
        renderer->beginFrame({0, 0, 0, 1});
        display->draw(*renderer);
        const auto px = renderer->readPixels(0, 0, 1024, 768);
        renderer->endFrame();
        const auto* p = &px[(static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)) * 4];
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    }

    platform::Runtime runtime{{.manualClock = true}};
    std::filesystem::path dir;
    std::string maskFile;
    std::unique_ptr<platform::Renderer> renderer;
    std::unique_ptr<platform::Display> display;
    std::shared_ptr<ScrollListVertical> list;
};

TEST_F(ScrollListMaskTest, MaskFittedOverTheListHidesWhatItsTransparentPartCovers) {
    struct Probe {
        int y;
        bool unmasked, masked, maskMovedDown;
    };
    // The mask scaled over the whole view shows its top half (y 234..384); moved down by 75
    // points it shows y 309..459.
    const Probe probes[] = {
        {250, true, true, false},
        {330, true, true, true},
        {420, true, false, true},
        {500, true, false, false},
    };
    for (const auto& p : probes) EXPECT_EQ(white(400, p.y), p.unmasked) << "no mask, y " << p.y;

    list->setMask(maskFile);
    list->maskScaleX = LIST_W / 8;
    list->maskScaleY = LIST_H / 8;
    for (const auto& p : probes) EXPECT_EQ(white(400, p.y), p.masked) << "mask, y " << p.y;

    list->maskY = 75;
    for (const auto& p : probes) EXPECT_EQ(white(400, p.y), p.maskMovedDown) << "mask moved down, y " << p.y;

    // The mask stays with the view while the content scrolls under it.
    list->scrollToPosition(-ITEM_H / 2, 0);
    for (const auto& p : probes) EXPECT_EQ(white(600, p.y), p.maskMovedDown) << "scrolled, y " << p.y;
}

}  // namespace
