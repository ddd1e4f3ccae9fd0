#pragma once
// What the card, hero, spell and deck elements share: image paths of things named by ids from the
// server, translations of the game, and small drawing helpers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Snapshot.h"

namespace game::view::element::card {

// "<folder><id>.<ext>" when `id` is a whole number of at least 0; anything else names no file
// ("<folder>invalid.<ext>" is never looked up by an id), so the image shows its placeholder.
std::string idImagePath(const std::string& folder, double id, const std::string& ext);
std::string idImagePath(const std::string& folder, const nlohmann::json& id, const std::string& ext);
// A card's picture: its record's `cardId` as the server sent it (so 2.5 or "../x" name no file),
// the model's id when the record has none.
std::string cardImagePath(const std::string& folder, const nlohmann::json& cardData, std::int64_t id);
// True for the ids that idImagePath turns into a file name.
bool isImageId(double id);

// "<element>.png" for the four element names; any other value names the file "invalid.png".
std::string elementImageName(const std::string& element);

// The game's translation of a category and key with placeholders (game::model::translate).
std::string translate(const std::string& category, const std::string& key, const nlohmann::json& params = nullptr);

// An image of the given size from the resources.
std::shared_ptr<platform::Image> image(const std::string& path, double width, double height, double x = 0,
                                       double y = 0);
// An image through the asset loader (a downloaded bundle may supply it).
std::shared_ptr<platform::Image> loadedImage(const std::string& path, double width, double height, double x = 0,
                                             double y = 0);

// The group that children of a snapshot-or-group element go into.
inline platform::Group& contentOf(const std::shared_ptr<platform::Snapshot>& snapshot, platform::Group& self) {
    return snapshot ? *snapshot->group() : self;
}

// Models travel in overlay params (JSON) as a reference record {"modelRef": n}; the table holds the
// models weakly, so a reference to a model that is gone resolves to null.
nlohmann::json modelRef(const std::shared_ptr<core::application::Model>& model);
std::shared_ptr<core::application::Model> resolveModel(const nlohmann::json& ref);
template <class T>
std::shared_ptr<T> resolveModelAs(const nlohmann::json& ref) {
    return std::dynamic_pointer_cast<T>(resolveModel(ref));
}

// Opens an overlay of the game's view manager; false when there is no game view.
bool showGameOverlay(const std::string& name, nlohmann::json params, bool keepOverlays, double time);

}  // namespace game::view::element::card
