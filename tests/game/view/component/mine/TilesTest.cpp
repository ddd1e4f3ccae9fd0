// The pictures of mine fields: the server's type and quality name a picture only as whole numbers
// in their ranges; anything else shows the picture of a field the server did not send.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/view/component/mine/Tiles.h"

namespace {

using game::view::component::mine::fieldPicturePath;

TEST(MineTiles, OnlyWholeNumbersInRangeNameAFieldPicture) {
    const std::string notSent = "game/assets/img/mine/1_0.jpg";
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::vector<std::tuple<double, double, std::string>> cases = {
        {3, 2, "game/assets/img/mine/3_2.jpg"},
        {1, 0, "game/assets/img/mine/1_0.jpg"},
        {999, 999, "game/assets/img/mine/999_999.jpg"},
        {-1, 2, notSent},
        {2.5, 1, notSent},
        {2, 0.5, notSent},
        {-2, 1, notSent},
        {2, -1, notSent},
        {1000, 1, notSent},
        {2, 1e12, notSent},
        {nan, 1, notSent},
        {2, inf, notSent},
    };
    for (const auto& [type, quality, path] : cases) EXPECT_EQ(fieldPicturePath(type, quality), path) << type << " " << quality;
}

}  // namespace
