#pragma once
// A horizontal three-slice frame (module game.view.element.3sliced.3Sliced): the end cap
// "left.png", mirrored for the right end, and the middle "fill.png" (or a colour when the type has
// none), from "game/assets/img/ui/3sliced/<type>/".
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::threeSliced {

struct ThreeSlicedOptions {
    std::optional<double> width{};         // 100
    std::optional<double> height{};        // 37
    std::optional<double> cornerWidth{};   // 37
    std::optional<std::string> type{};     // "brownDiamond"
    std::optional<std::string> contentColor{};  // "000000"
    std::optional<double> contentAlpha{};  // 1
    std::optional<std::string> prefab{};   // "brownDiamond" or "titleBanner"

    static ThreeSlicedOptions fromJson(const nlohmann::json& record);
};

class ThreeSliced : public platform::Group {
public:
    static constexpr const char* IMAGE_DIRECTORY = "game/assets/img/ui/3sliced/";

    static std::shared_ptr<ThreeSliced> create(ThreeSlicedOptions options = {});

    explicit ThreeSliced(ThreeSlicedOptions options) : options_(std::move(options)) {}

    const ThreeSlicedOptions& getOptions() const { return options_; }
    // The middle: an image, or a rectangle when the type has no "fill.png".
    const platform::DisplayObjectPtr& getMiddle() const { return middle_; }

    const char* typeName() const override { return "game.view.element.3sliced.3Sliced"; }

private:
    void build();

    ThreeSlicedOptions options_;
    std::shared_ptr<platform::Image> left_, right_;
    platform::DisplayObjectPtr middle_{};
};

}  // namespace game::view::element::threeSliced
