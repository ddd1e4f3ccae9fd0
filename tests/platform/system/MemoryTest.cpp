/*
 * Checks Memory's process figure against a real allocation, then sends a memory warning through
 * the runtime's event dispatcher to a listener that counts it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/system/Memory.h"

using namespace platform;

namespace {

TEST(Memory, FiguresAndTheWarningEvent) {
    Runtime runtime{RuntimeOptions{true, 30}};
    Memory memory;
    EXPECT_EQ(memory.textureMemory(), 0u);

    const std::size_t before = Memory::processMemory();
    EXPECT_GT(before, 0u);
    // Touching 64 MB raises the resident figure by about as much.
    std::vector<char> block(64u << 20, 1);
    // One write per 4096 bytes touches every page. The check asks for 48 of the 64 MB, leaving
    // room for pages released meanwhile.
    for (std::size_t i = 0; i < block.size(); i += 4096) block[i] = static_cast<char>(i);
    EXPECT_GT(Memory::processMemory(), before + (48u << 20));
    EXPECT_GT(memory.collectGarbage().processBytes, before);

    int warnings = 0;
    runtime.events().addEventListener(event::MEMORY_WARNING, [&](const Event& e) {
        ++warnings;
        EXPECT_TRUE(e.data.is_object());
        return false;
    });
    Memory::memoryWarning(runtime);
    EXPECT_EQ(warnings, 1);
}

}  // namespace
