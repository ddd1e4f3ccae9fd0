#pragma once
// The back of a compact card: shadow and back picture, 166 x 219, in one snapshot or as a group.
#include <memory>

#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::compact {

class Back : public SnapshotOrGroup {
public:
    static constexpr double WIDTH = 166, HEIGHT = 219;
    // `scale` scales the back itself; the shadow is always drawn. Without `asSnapshot` the two
    // pictures are drawn as they are, at the same place: a pile of backs then draws as one batch
    // instead of one texture of its own for each back.
    static std::shared_ptr<Back> create(double scale = 1, bool hasShadow = true, bool asSnapshot = true);
    const char* typeName() const override { return "card.compact.Back"; }
};

}  // namespace game::view::element::card::compact
