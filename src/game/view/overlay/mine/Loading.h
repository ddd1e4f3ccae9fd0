#pragma once
// "mine.Loading": the box that stands while the mine is rebuilt, the combat loading box with the
// mine's text; it cannot be closed.
#include "game/view/overlay/combat/Loading.h"

namespace game::view::overlay::mine {

class Loading : public combat::Loading {
public:
    const char* typeName() const override { return "game.view.overlay.mine.Loading"; }

protected:
    std::string text() const override;
};

}  // namespace game::view::overlay::mine
