#pragma once
// The pictures of mine fields and border tiles. A field's picture follows its type and quality,
// which come from the server and are taken only as whole numbers in their ranges (type -1 or above
// 0, quality 0 or more, each below 1000); anything else shows the picture of a field the server did
// not send. Each picture is masked to the hexagon once and kept as a small masked picture, so that
// the 961 fields draw as plain pictures of shared atlas pages instead of one masked draw each.
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Image.h"

namespace game::view::component::mine {

inline constexpr const char* MINE_IMAGES = "game/assets/img/mine/";
inline constexpr const char* FIELD_MASK = "game/assets/img/mine/field_mask.jpg";
inline constexpr const char* BORDER_PICTURE = "game/assets/img/mine/border.jpg";
inline constexpr const char* NOT_SENT_PICTURE = "game/assets/img/mine/1_0.jpg";

// The asset path of the picture of a field that is not dug out (type -1 or above 0).
std::string fieldPicturePath(double type, double quality);
// A whole number in [min, max], or none.
std::optional<int> wholeInRange(double value, int min, int max);

// A picture of `assetPath` at width x height, masked to the field hexagon: the pre-composed
// picture when it could be made (in the caches directory), else the picture with the mask set.
std::shared_ptr<platform::Image> maskedTile(const std::string& assetPath, double width, double height);
// Forgets the pre-composed pictures of this run (tests).
void resetMaskedTiles();

}  // namespace game::view::component::mine
