#pragma once
// The description part of the big card front: its frame and the card's rules text.
#include <memory>

#include "core/widget/Text.h"
#include "game/model/Card.h"
#include "game/view/element/card/SnapshotOrGroup.h"

namespace game::view::element::card::big::front {

class Description : public SnapshotOrGroup {
public:
    static std::shared_ptr<Description> create(const std::shared_ptr<model::Card>& model);
    platform::DisplayObjectPtr text;
    const char* typeName() const override { return "card.big.front.Description"; }
};

}  // namespace game::view::element::card::big::front
