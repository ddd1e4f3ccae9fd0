/*
 * Draws a button as single frames of a sprite sheet. build must run before a frame can be shown,
 * as it fetches the descriptor, the sheet and, for jpg, the mask from caches shared by all
 * buttons. From then on a state change asks the virtual getImageName for a frame name, and
 * showFrame swaps the display object for a new one.
 */
#include "game/view/element/button/Abstract.h"
#include "core/AssetLoader.h"

#include <map>

#include "core/helper/debugHelper.h"
#include "platform/display/Group.h"
#include "platform/display/Sprite.h"

namespace game::view::element::button {

namespace {
struct Caches {
    std::map<std::string, assets::SheetInfoPtr> descriptors;
    std::map<std::string, platform::ImageSheetPtr> sheets;
    std::map<std::string, std::string> masks;
};
Caches& caches() {
    static Caches c;
    return c;
}
}  // namespace

Abstract::Abstract(std::string sheetType, std::function<void()> onPress, std::string imgType)
    : core::widget::Button(std::move(onPress)), type(std::move(sheetType)), imageType(imgType.empty() ? "png" : std::move(imgType)) {}

void Abstract::build() {
    core::widget::Button::build();
    Caches& c = caches();
    // The caches are keyed by type alone, so a type has to keep to one image format: the sheet
    // loaded first serves every later button of that type.
    auto d = c.descriptors.find(type);
    if (d == c.descriptors.end()) d = c.descriptors.emplace(type, assets::SheetInfo::load(DESCRIPTOR_PACKAGE + type)).first;
    sheetInfo = d->second;
    auto s = c.sheets.find(type);
    if (s == c.sheets.end())
        s = c.sheets
                .emplace(type, platform::ImageSheet::create(core::AssetLoader::instance().resolve(SHEET_DIRECTORY + type + "." + imageType).string(), sheetInfo->sheetOptions()))
                .first;
    imageSheet = s->second;
    if (imageType == "jpg") {
        auto m = c.masks.find(type);
        if (m == c.masks.end()) m = c.masks.emplace(type, core::AssetLoader::instance().newMask(SHEET_DIRECTORY + type + "_mask.jpg").string()).first;
        maskPath = m->second;
    }
}

platform::DisplayObjectPtr Abstract::getImage(const std::string& state) { return getImageByName(getImageName(state)); }

platform::DisplayObjectPtr Abstract::getImageByName(const std::string& spriteName) {
    const auto index = sheetInfo ? sheetInfo->getFrameIndex(spriteName) : std::nullopt;
    // An unknown name, or a call before build, yields an empty group instead of null, so callers
    // can insert the result unchecked.
    if (!index) {
        core::helper::debugHelper::print("button: sheet '" + type + "' has no frame '" + spriteName + "'");
        return platform::Group::create();
    }
    platform::SpriteSequence sequence;
    sequence.name = spriteName;
    sequence.frames = {*index};
    auto sprite = platform::Sprite::create(imageSheet, {sequence});
    if (imageType == "jpg") {
        const platform::SheetFrame* f = sheetInfo->frame(*index);
        sprite->setMask(maskPath);
        // The mask spans the whole sheet, so it is shifted until the frame's own part lies over
        // the sprite. In a sheet 200 wide, a frame at x 50 with width 40 has its centre at 70, and
        // the shift is 100 - 20 - 50 = 30.
        sprite->maskX = sheetInfo->sheetContentWidth() / 2 - f->width / 2 - f->x;
        sprite->maskY = sheetInfo->sheetContentHeight() / 2 - f->height / 2 - f->y;
    }
    return sprite;
}

void Abstract::showFrame(const std::string& spriteName) {
    if (image) image->removeSelf();
    image = getImageByName(spriteName);
    imageFrameName_ = sheetInfo && sheetInfo->getFrameIndex(spriteName) ? spriteName : std::string();
    insert(image);
}

void Abstract::onStateChange(const std::string& state) { showFrame(getImageName(state)); }

// The area is measured from the image present at the call and does not follow later frames. An
// image of 80 x 40 with a border of 10 gives 100 x 60, placed at -10, -10.
void Abstract::setBorder(double borderWidth) {
    if (clickArea) clickArea->removeSelf();
    const double w = image ? image->width() : 0, h = image ? image->height() : 0;
    clickArea = platform::Rect::create(w + 2 * borderWidth, h + 2 * borderWidth);
    clickArea->x = -borderWidth;
    clickArea->y = -borderWidth;
    clickArea->setFillColor(1, 1, 1, 1);
    clickArea->alpha = 0.01;
    insert(clickArea);
}

}  // namespace game::view::element::button
