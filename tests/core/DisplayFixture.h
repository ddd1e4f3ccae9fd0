#pragma once
// The core test runtime plus a display without a renderer (1024 x 768 content area).
#include "RuntimeFixture.h"
#include "platform/display/Display.h"

namespace coretest {

class DisplayTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        display = std::make_unique<platform::Display>();
    }
    void TearDown() override {
        display.reset();
        RuntimeTest::TearDown();
    }
    platform::Input& input() { return display->input(); }
    std::unique_ptr<platform::Display> display;
};

}  // namespace coretest
