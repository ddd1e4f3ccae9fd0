#pragma once
// The client configuration of "Application.getConfig": the closed-beta flag and the text length
// limits (in bytes) of player names and passwords.
#include <optional>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"

namespace lobby::model {

class Config : public core::application::Model {
public:
    struct Range {
        int min = 0, max = 0;
        bool operator==(const Range&) const = default;
    };
    struct TextLength {
        Range player{3, 12};
        Range password{4, 20};
    };

    bool isBeta = false;
    // None until the configuration arrives.
    std::optional<TextLength> textLength;

    void init(const nlohmann::json& config);
};

}  // namespace lobby::model
