/*
 * Makes a group holding one ability picture. The card type picks both folder and size, and the
 * ability name, once checked, picks the file.
 */
#include "game/view/element/card/component/AbilityIcon.h"
#include "core/AssetLoader.h"

namespace game::view::element::card::component {

std::shared_ptr<AbilityIcon> AbilityIcon::create(const std::string& abilityName, const std::string& cardType,
                                                 bool inactiveState) {
    auto icon = platform::makeDisplayObject<AbilityIcon>();
    const double size = cardType == "big" ? 81 : 34;
    // Ability names come from server records: only plain names make a file name.
    std::string name = abilityName;
    // The name is replaced whole, not stripped: an empty name, or one with a dash, dot or slash,
    // loads "invalid.png".
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
                            std::string::npos)
        name = "invalid";
    // Any type but "big" reads from the compact folder, matching the 34 point size.
    const std::string type = cardType == "big" ? "big" : "compact";
    icon->image = core::AssetLoader::instance().newImageRect(
        "game/assets/img/ui/card/" + type + "/" + name + (inactiveState ? "_inactive" : "") + ".png", size, size);
    icon->insert(icon->image);
    return icon;
}

}  // namespace game::view::element::card::component
