#pragma once
// A nine-slice box: four corner images, four border images stretched over the sides, and a colour
// fill, from the image folder "game/assets/img/ui/box/<type>/". Built once; a new size needs a new
// box.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"

namespace game::view::element::box {

struct BoxOptions {
    std::optional<double> width{}, height{};              // 100 x 100
    std::optional<double> cornerWidth{}, cornerHeight{};  // 32 x 32
    std::optional<std::string> type{};                  // "bright"
    std::optional<std::string> contentColor{};          // "f9f3e9"
    std::optional<double> contentAlpha{};               // 1
    std::optional<std::string> boxPrefab{};
    std::optional<double> stepWidth{}, stepHeight{};      // papyrus box only

    // From a record (animator layouts).
    static BoxOptions fromJson(const nlohmann::json& record);
    // Members of `from` fill those this record lacks.
    BoxOptions& fillFrom(const BoxOptions& from);
};

class Abstract : public platform::Group {
public:
    static constexpr const char* IMAGE_DIRECTORY = "game/assets/img/ui/box/";

    // Built at once unless shouldInstantiate is false (then by a later create()).
    static std::shared_ptr<Abstract> create(BoxOptions options, bool shouldInstantiate = true);

    explicit Abstract(BoxOptions options) : options(std::move(options)) {}

    // Builds the box from the resolved options.
    void create();

    // The options after resolution.
    const BoxOptions& getOptions() const { return options; }
    // The prefab values of that name (empty for a name the table lacks).
    static BoxOptions prefab(const std::string& name);

    const char* typeName() const override { return "game.view.element.box.Abstract"; }

protected:
    // Resolves the options: the given over the prefab's values over the class defaults.
    virtual void checkBoxPrefab(BoxOptions& options);
    virtual void updateMinDimensions();
    virtual platform::DisplayObjectPtr createFill();
    virtual platform::DisplayObjectPtr createBorderTop();
    virtual platform::DisplayObjectPtr createBorderBottom();
    virtual platform::DisplayObjectPtr createBorderLeft();
    virtual platform::DisplayObjectPtr createBorderRight();
    void createLeftRightBorder();

    std::string imagePath(const std::string& file) const;
    std::shared_ptr<platform::Image> makeImage(const std::string& file, double w, double h, double px, double py) const;
    void resolve();

    BoxOptions options;
    platform::DisplayObjectPtr contentFill{}, borderTop{}, borderLeft{}, borderRight{}, borderBottom{};

private:
    std::shared_ptr<platform::Image> cornerTopLeft_, cornerTopRight_, cornerBottomLeft_, cornerBottomRight_;
    bool resolved_ = false;
};

}  // namespace game::view::element::box
