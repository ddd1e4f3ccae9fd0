/*
 * Reads one highscore row leniently: a character_name that is missing or not a string leaves the
 * name empty, and the row is still built.
 */
#include "game/model/highscore/Row.h"

#include "game/model/Number.h"

namespace game::model::highscore {

Row::Row(const nlohmann::json& record) {
    rank = numberField(record, "rank");
    if (record.is_object())
        if (auto it = record.find("character_name"); it != record.end() && it->is_string()) name = it->get<std::string>();
    level = numberField(record, "level");
    rating = numberField(record, "rating");
}

}  // namespace game::model::highscore
