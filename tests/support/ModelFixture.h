#pragma once
// Recorded server records beside the model tests (tests/game/model/fixtures/NAME.json).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

inline nlohmann::json modelFixture(const std::string& name) {
    std::ifstream in(std::string(ORV_RESOURCE_DIR) + "/../tests/game/model/fixtures/" + name + ".json");
    EXPECT_TRUE(in.good()) << name;
    return nlohmann::json::parse(in);
}

}  // namespace testsupport
