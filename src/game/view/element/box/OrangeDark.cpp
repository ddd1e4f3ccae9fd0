/*
 * Makes the base box with the "orangeDark" prefab and registers a factory that reads its options
 * from a JSON record.
 */
#include "game/view/element/box/OrangeDark.h"

#include "core/ClassRegistry.h"

namespace game::view::element::box {

ORV_REGISTER_CLASS("game.view.element.box.OrangeDark", platform::DisplayObject,
                   [](const nlohmann::json& options) { return OrangeDark::create(BoxOptions::fromJson(options)); });

std::shared_ptr<OrangeDark> OrangeDark::create(BoxOptions& options) {
    options.boxPrefab = "orangeDark";
    auto box = platform::makeDisplayObject<OrangeDark>(options);
    box->resolve();
    // A plain create() would not compile here, as the static overloads hide the base's member.
    box->Abstract::create();
    return box;
}

}  // namespace game::view::element::box
