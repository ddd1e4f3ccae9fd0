#pragma once
// Base of the sprite-sheet buttons: a core button that draws itself with one frame of a button
// sheet, the frame named by the kind's variant parts and the state ("left/green/pressed").
// Sheets: "game/assets/img/ui/buttons/<type>.<png|jpg>", descriptor module
// "game.assets.img.ui.buttons.<type>", and for jpg sheets the mask "<type>_mask.jpg". Descriptors,
// sheets and masks are cached per type for the whole run.
#include <functional>
#include <memory>
#include <string>

#include "core/widget/Button.h"
#include "game/assets/SheetInfo.h"
#include "platform/display/ImageSheet.h"
#include "platform/display/Shapes.h"

namespace game::view::element::button {

class Abstract : public core::widget::Button {
public:
    static constexpr const char* SHEET_DIRECTORY = "game/assets/img/ui/buttons/";
    static constexpr const char* DESCRIPTOR_PACKAGE = "game.assets.img.ui.buttons.";

    Abstract(std::string type, std::function<void()> onPress, std::string imageType = "png");

    // The display object of the current frame.
    platform::DisplayObjectPtr image{};

    // An invisible touch border of borderWidth around the current image, on top.
    void setBorder(double borderWidth);

    // The frame name drawn last ("" before the first frame or for a name the sheet lacks).
    const std::string& getImageFrameName() const { return imageFrameName_; }
    const std::string& getSheetType() const { return type; }
    const std::shared_ptr<platform::Rect>& getClickArea() const { return clickArea; }

    const char* typeName() const override { return "game.view.element.button.Abstract"; }

protected:
    // Loads (once per type) the descriptor, the sheet and the mask, and starts listening.
    void build();

    virtual std::string getImageName(const std::string& state) { (void)state; return ""; }
    void onStateChange(const std::string& state) override;
    platform::DisplayObjectPtr getImage(const std::string& state);
    // A new display object showing that frame of the sheet (masked for a jpg sheet); an empty group
    // for a name the sheet lacks.
    platform::DisplayObjectPtr getImageByName(const std::string& spriteName);
    // Replaces the current image by the frame of that name.
    void showFrame(const std::string& spriteName);

    std::string type;
    std::string imageType;
    platform::ImageSheetPtr imageSheet;
    assets::SheetInfoPtr sheetInfo;
    std::string maskPath;  // jpg sheets only
    std::shared_ptr<platform::Rect> clickArea;

private:
    std::string imageFrameName_;
};

}  // namespace game::view::element::button
