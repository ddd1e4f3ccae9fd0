/*
 * Turns ids and names from card data into image paths, creates placed images, and passes models to
 * overlays by number. Ids are checked before they reach a path, so malformed ones end at an
 * "invalid" file name. modelRef and resolveModel share one process-wide table of weak pointers:
 * the first registers a model, the second looks it up.
 */
#include "game/view/element/card/Support.h"

#include <cmath>
#include <limits>
#include <map>

#include "core/Application.h"
#include "core/AssetLoader.h"
#include "core/application/view/Manager.h"
#include "core/helper/stringHelper.h"
#include "game/model/Translate.h"
#include "game/model/Number.h"

namespace game::view::element::card {

bool isImageId(double id) {
    // NaN and infinity fail first, then negatives and fractions such as 2.5. The upper bound keeps
    // the later cast to int64 in range.
    return std::isfinite(id) && id >= 0 && id == std::floor(id) &&
           id <= static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
}

std::string idImagePath(const std::string& folder, double id, const std::string& ext) {
    if (!isImageId(id)) return folder + "invalid." + ext;
    // The cast drops the decimals that to_string would print for a double: 12.0 gives "12", not
    // "12.000000".
    return folder + std::to_string(static_cast<std::int64_t>(id)) + "." + ext;
}

std::string idImagePath(const std::string& folder, const nlohmann::json& id, const std::string& ext) {
    // Only a JSON number or a text of digits alone counts.
    if (id.is_number()) return idImagePath(folder, id.get<double>(), ext);
    // At most 17 digits pass, so stoll cannot overflow. A sign, space, dot or slash fails the
    // digit test, and leading zeros vanish: "007" names the file of id 7.
    if (id.is_string()) {
        const auto& s = id.get_ref<const std::string&>();
        if (!s.empty() && s.size() < 18 && s.find_first_not_of("0123456789") == std::string::npos)
            return idImagePath(folder, static_cast<double>(std::stoll(s)), ext);
    }
    return folder + "invalid." + ext;
}

std::string cardImagePath(const std::string& folder, const nlohmann::json& cardData, std::int64_t id) {
    // A cardId that is present always wins, even when it is unusable: a null there gives
    // "invalid.jpg" and not the model's own id.
    if (cardData.is_object() && cardData.contains("cardId")) return idImagePath(folder, cardData["cardId"], "jpg");
    return idImagePath(folder, static_cast<double>(id), "jpg");
}

std::string elementImageName(const std::string& element) {
    if (element == "fire" || element == "earth" || element == "water" || element == "air") return element + ".png";
    return "invalid.png";
}

std::string translate(const std::string& category, const std::string& key, const nlohmann::json& params) {
    return game::model::translate(category, key, params);
}

std::shared_ptr<platform::Image> image(const std::string& path, double width, double height, double x, double y) {
    auto img = core::AssetLoader::instance().newImageRect(path, width, height);
    img->x = x;
    img->y = y;
    return img;
}

std::shared_ptr<platform::Image> loadedImage(const std::string& path, double width, double height, double x,
                                             double y) {
    auto img = core::AssetLoader::instance().newImageRect(path, width, height);
    img->x = x;
    img->y = y;
    return img;
}

namespace {
std::map<std::int64_t, std::weak_ptr<core::application::Model>>& modelTable() {
    static std::map<std::int64_t, std::weak_ptr<core::application::Model>> table;
    return table;
}
}  // namespace

nlohmann::json modelRef(const std::shared_ptr<core::application::Model>& model) {
    // A null model becomes JSON null, which resolveModel turns back into a null pointer.
    if (!model) return nullptr;
    static std::int64_t next = 1;
    auto& table = modelTable();
    // Expired entries are purged on each call, so the table does not grow with dead models.
    // Numbers only count up, so an old reference cannot come to mean a newer model.
    std::erase_if(table, [](const auto& e) { return e.second.expired(); });
    // A model that is already registered keeps its number, so repeated calls give equal
    // references.
    for (const auto& [id, weak] : table)
        if (weak.lock() == model) return {{"modelRef", id}};
    const auto id = next++;
    table[id] = model;
    return {{"modelRef", id}};
}

std::shared_ptr<core::application::Model> resolveModel(const nlohmann::json& ref) {
    if (!ref.is_object() || !ref.contains("modelRef") || !ref["modelRef"].is_number_integer()) return nullptr;
    auto& table = modelTable();
    // Looking up with find leaves the table unchanged for an unknown number, where operator[]
    // would add an empty entry.
    auto it = table.find(ref["modelRef"].get<std::int64_t>());
    return it == table.end() ? nullptr : it->second.lock();
}

bool showGameOverlay(const std::string& name, nlohmann::json params, bool keepOverlays, double time) {
    const auto& game = core::gameApplication();
    if (!game || !game->view) return false;
    core::application::layer::OverlayOptions o;
    o.params = std::move(params);
    o.keepOverlays = keepOverlays;
    o.time = time;
    game->view->showOverlay(name, std::move(o));
    // True means the request reached the view manager; the result says nothing about the overlay
    // itself.
    return true;
}

}  // namespace game::view::element::card
