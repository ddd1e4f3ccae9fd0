#pragma once
// The nine-slice box with the prefab "orangeDark".
#include <memory>

#include "game/view/element/box/Abstract.h"

namespace game::view::element::box {

class OrangeDark : public Abstract {
public:
    // The record receives the prefab name.
    static std::shared_ptr<OrangeDark> create(BoxOptions& options);
    static std::shared_ptr<OrangeDark> create(BoxOptions&& options) { return create(options); }

    explicit OrangeDark(BoxOptions options) : Abstract(std::move(options)) {}

    const char* typeName() const override { return "game.view.element.box.OrangeDark"; }
};

}  // namespace game::view::element::box
