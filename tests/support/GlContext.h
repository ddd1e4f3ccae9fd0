#pragma once
// Tests that draw need a GL context. Without one they fail, so that a machine that lost its GL
// driver does not pass by skipping; ORV_ALLOW_NO_GL=1 declares a machine without GL, where they skip.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

inline bool glMayBeMissing() {
    const char* v = std::getenv("ORV_ALLOW_NO_GL");
    return v && std::string(v) == "1";
}

}  // namespace testsupport

// Ends the current test (or SetUp) for want of a GL context: a skip with ORV_ALLOW_NO_GL=1, a
// failure otherwise.
#define ORV_NO_GL_CONTEXT(message)                                                            \
    do {                                                                                      \
        if (testsupport::glMayBeMissing()) GTEST_SKIP() << "no GL context: " << (message);    \
        FAIL() << "no GL context: " << (message) << " (ORV_ALLOW_NO_GL=1 skips instead)";     \
    } while (0)
