#pragma once
// The nine-slice box with the prefab "dark".
#include <memory>

#include "game/view/element/box/Abstract.h"

namespace game::view::element::box {

class Dark : public Abstract {
public:
    // The record receives the prefab name.
    static std::shared_ptr<Dark> create(BoxOptions& options);
    static std::shared_ptr<Dark> create(BoxOptions&& options) { return create(options); }

    explicit Dark(BoxOptions options) : Abstract(std::move(options)) {}

    const char* typeName() const override { return "game.view.element.box.Dark"; }
};

}  // namespace game::view::element::box
