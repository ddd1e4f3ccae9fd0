/*
 * Makes the base box with the "dark" prefab, whatever prefab name the record held before, and
 * registers it for creation from JSON.
 */
#include "game/view/element/box/Dark.h"

#include "core/ClassRegistry.h"

namespace game::view::element::box {

ORV_REGISTER_CLASS("game.view.element.box.Dark", platform::DisplayObject,
                   [](const nlohmann::json& options) { return Dark::create(BoxOptions::fromJson(options)); });

std::shared_ptr<Dark> Dark::create(BoxOptions& options) {
    options.boxPrefab = "dark";
    auto box = platform::makeDisplayObject<Dark>(options);
    box->resolve();
    // The qualifier is needed because the static create overloads here hide the base's member.
    box->Abstract::create();
    return box;
}

}  // namespace game::view::element::box
