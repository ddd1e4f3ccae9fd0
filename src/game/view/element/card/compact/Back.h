#pragma once
// The back of a compact card: shadow and back picture in one snapshot, 166 x 219.
#include <memory>

#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::compact {

class Back : public SnapshotOrGroup {
public:
    static constexpr double WIDTH = 166, HEIGHT = 219;
    // `scale` scales the back itself; the shadow is always drawn.
    static std::shared_ptr<Back> create(double scale = 1, bool hasShadow = true);
    const char* typeName() const override { return "card.compact.Back"; }
};

}  // namespace game::view::element::card::compact
