#pragma once
// The back of a big card: one picture, 447 x 714, as a snapshot.
#include <memory>

#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::big {

class Back : public SnapshotOrGroup {
public:
    static constexpr double WIDTH = 447, HEIGHT = 714;
    static std::shared_ptr<Back> create();
    const char* typeName() const override { return "card.big.Back"; }
};

}  // namespace game::view::element::card::big
