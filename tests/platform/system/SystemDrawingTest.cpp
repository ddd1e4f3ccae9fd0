// The alert and the text field drawn by the real renderer in headless mode.
#include <gtest/gtest.h>

#include "support/GlContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/system/Alerts.h"
#include "platform/system/TextField.h"

using namespace platform;

namespace {

struct Pixel {
    int r, g, b;
};

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = Renderer::create(GraphicsOptions{true, 1024, 768, "test"}, &error);
        if (!renderer) ORV_NO_GL_CONTEXT(error);
        display = std::make_unique<Display>(DisplayOptions{renderer.get(), 0, 0, ""});
    }
    void TearDown() override {
        display.reset();
        renderer.reset();
    }
    Pixel at(int x, int y) {
        display->renderFrame({1, 1, 1, 1});
        auto px = renderer->readPixels(x, y, 1, 1);
        return {px[0], px[1], px[2]};
    }

    Runtime runtime{RuntimeOptions{true, 30}};
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Display> display;
};

TEST_F(Drawing, AlertDimsTheScreenAndDrawsItsButtons) {
    Alerts alerts{*display, runtime};
    const Pixel before = at(10, 10);
    EXPECT_GT(before.r, 240);
    auto id = alerts.show("Title", "Message", {"Yes"});
    const Pixel dimmed = at(10, 10);
    EXPECT_NEAR(dimmed.r, 128, 12);
    EXPECT_NEAR(dimmed.g, 128, 12);

    // The button lies in the lower part of the box, centred: a blue face.
    auto view = alerts.view(id);
    const Bounds b = view->child(2)->contentBounds();  // the box
    const Pixel button = at(static_cast<int>((b.xMin + b.xMax) / 2) + 60, static_cast<int>(b.yMax - 24 - 8));
    EXPECT_GT(button.b, button.r + 60) << button.r << "," << button.g << "," << button.b;
    alerts.press(id, 1);
    EXPECT_GT(at(10, 10).r, 240);
}

TEST_F(Drawing, TextFieldDrawsItsBackgroundAndText) {
    TextFieldOptions o;
    o.width = 400;
    o.height = 60;
    o.backgroundColor = {0, 1, 0, 1};
    o.textColor = {0, 0, 0, 1};
    o.text = "WWWWWWWW";
    auto field = TextField::create(o);
    field->x = 100;
    field->y = 100;
    // Inside the box, right of the text: green background.
    const Pixel bg = at(480, 130);
    EXPECT_LT(bg.r, 30);
    EXPECT_GT(bg.g, 220);
    // Somewhere along the text's middle line there are dark glyph pixels.
    display->renderFrame({1, 1, 1, 1});
    auto row = renderer->readPixels(100, 130, 200, 1);
    int dark = 0;
    for (std::size_t i = 0; i < row.size(); i += 4)
        if (row[i] < 80 && row[i + 1] < 80) ++dark;
    EXPECT_GT(dark, 10);
}

}  // namespace
