/*
 * Describes the hero portrait and its options; Small::create() fills both members, and the getters
 * expose them afterwards.
 */
#pragma once
// The small hero portrait (128 x 128), optionally with the level.
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Number.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::character {

struct SmallOptions {
    std::optional<double> id;          // 1
    std::optional<std::string> type;   // "hero"
    // Has no fallback: left unset, no number is created.
    std::optional<double> level;
};

class Small : public platform::Group {
public:
    static constexpr double SIZE = 128;
    static std::shared_ptr<Small> create(SmallOptions options = {});
    const std::shared_ptr<platform::Image>& getImage() const { return image_; }
    // Null when the portrait was created without a level, so check it before use.
    const std::shared_ptr<core::widget::Number>& getLevel() const { return level_; }
    const char* typeName() const override { return "character.Small"; }

private:
    std::shared_ptr<platform::Image> image_;
    std::shared_ptr<core::widget::Number> level_;
};

}  // namespace game::view::element::character
