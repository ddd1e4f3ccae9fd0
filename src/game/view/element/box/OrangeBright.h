#pragma once
// The nine-slice box with the prefab "orangeBright".
#include <memory>

#include "game/view/element/box/Abstract.h"

namespace game::view::element::box {

class OrangeBright : public Abstract {
public:
    // The record receives the prefab name.
    static std::shared_ptr<OrangeBright> create(BoxOptions& options);
    static std::shared_ptr<OrangeBright> create(BoxOptions&& options) { return create(options); }

    explicit OrangeBright(BoxOptions options) : Abstract(std::move(options)) {}

    const char* typeName() const override { return "game.view.element.box.OrangeBright"; }
};

}  // namespace game::view::element::box
