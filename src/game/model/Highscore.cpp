/*
 * Holds one table and replaces its rows on each update. A record without ownRank leaves the
 * earlier place standing, so clear() is needed when that place should not carry over.
 */
#include "game/model/Highscore.h"

#include "core/ClassRegistry.h"
#include "game/model/Number.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Highscore", core::application::Model, [] { return std::make_shared<Highscore>(); });

void Highscore::clear() {
    rows.set({});
    ownRank.set(std::nullopt);
}

void Highscore::update(const nlohmann::json& record) {
    if (auto rank = numberField(record, "ownRank")) ownRank.set(rank);
    // The rows are gathered first and set once, so observers never see a half-filled table; a
    // record without rows empties it.
    core::Slots<std::shared_ptr<highscore::Row>> slots;
    if (record.is_object() && record.contains("rows") && record["rows"].is_array()) {
        int i = 1;
        for (const auto& r : record["rows"]) slots.emplace(i++, std::make_shared<highscore::Row>(r));
    }
    rows.set(std::move(slots));
}

}  // namespace game::model
