/*
 * Makes the base box with the "orangeBright" prefab and registers it under its class name, so that
 * a JSON record can create one.
 */
#include "game/view/element/box/OrangeBright.h"

#include "core/ClassRegistry.h"

namespace game::view::element::box {

ORV_REGISTER_CLASS("game.view.element.box.OrangeBright", platform::DisplayObject,
                   [](const nlohmann::json& options) { return OrangeBright::create(BoxOptions::fromJson(options)); });

std::shared_ptr<OrangeBright> OrangeBright::create(BoxOptions& options) {
    options.boxPrefab = "orangeBright";
    auto box = platform::makeDisplayObject<OrangeBright>(options);
    box->resolve();
    // Naming the base is required, since this class's own create functions hide the inherited one.
    box->Abstract::create();
    return box;
}

}  // namespace game::view::element::box
