/*
 * Turns mine records into a full grid of fields and later patches single fields in place. init
 * builds new field objects for the whole grid, while updateFields changes the existing ones, so a
 * field pointer taken earlier stays current across updates but not across another init. Both find
 * positions through coordinates, which rejects whatever lies off the grid.
 */
#include "game/model/Mine.h"

#include "core/ClassRegistry.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::model {

ORV_REGISTER_CLASS("game.model.Mine", core::application::Model, [] { return std::make_shared<Mine>(); });

namespace mine {

FieldPtr createField(const std::shared_ptr<Mine>& owner, int x, int y, double type, double quality, bool mineable) {
    auto field = std::make_shared<Field>();
    field->mine = owner;
    field->x.set(x);
    field->y.set(y);
    field->type.set(type);
    field->quality.set(quality);
    field->mineable.set(mineable);
    return field;
}

}  // namespace mine

namespace {

// A boolean true, or a number other than 0.
bool flag(const nlohmann::json& record, const char* key) {
    // numberField also reads numeric strings, so "1" counts as true, while "0" and "abc" count as
    // false.
    if (isTrue(record, key)) return true;
    auto n = numberField(record, key);
    return n && *n != 0;
}

}  // namespace

std::optional<std::pair<int, int>> Mine::coordinates(const nlohmann::json& record) {
    if (!record.is_object() || !record.contains("x") || !record.contains("y")) return std::nullopt;
    auto x = toIndex(record["x"]), y = toIndex(record["y"]);
    // toIndex has already rejected negatives and fractions, so only the upper bound is left: 30
    // passes, 31 does not.
    if (!x || !y || *x >= SIZE || *y >= SIZE) return std::nullopt;
    return std::pair{*x, *y};
}

void Mine::init(const nlohmann::json& record) {
    // Keyed by y * 31 + x, so (2, 1) has key 33; of two records for one position the later wins.
    // The pointers refer into the caller's record and are used only during this call.
    std::map<int, const nlohmann::json*> known;
    if (record.is_object() && record.contains("map") && record["map"].is_array())
        for (const auto& f : record["map"])
            if (auto c = coordinates(f)) known[c->second * SIZE + c->first] = &f;
    // Throws std::bad_weak_ptr unless a shared_ptr already owns the mine, so init cannot run from
    // the constructor or on a stack object.
    auto self = shared_from_this();
    core::Slots<mine::FieldPtr> slots;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const int position = y * SIZE + x;
            auto it = known.find(position);
            if (it == known.end()) {
                slots.emplace(position + 1, mine::createField(self, x, y));
            } else {
                const auto& f = *it->second;
                // An unreadable type becomes -1 and an unreadable quality 0.
                slots.emplace(position + 1, mine::createField(self, x, y, numberField(f, "fieldtype").value_or(-1),
                                                              numberField(f, "quality").value_or(0), flag(f, "mineable")));
            }
        }
    }
    // Set only after the loops, so the list never holds a half-built grid.
    fields.set(std::move(slots));
    if (record.is_object() && record.contains("actionPoints")) updateActionPoints(record["actionPoints"]);
}

void Mine::updateFields(const nlohmann::json& fieldRecords) {
    if (!fieldRecords.is_array()) return;
    for (const auto& record : fieldRecords) {
        auto c = coordinates(record);
        if (!c) continue;
        auto field = getField(c->first, c->second);
        // The field is null while the list has no slot for it.
        if (!field || field->isLocked) continue;
        // A missing or unreadable type or quality keeps the field's old value.
        if (auto n = numberField(record, "fieldtype")) field->type.set(*n);
        if (auto n = numberField(record, "quality")) field->quality.set(*n);
        if (record.contains("mineable")) field->mineable.set(flag(record, "mineable"));
        // Tests the stored quality, so a record that carries no quality still calls onFind when
        // the field's value is above 0.
        if (field->quality.get() > 0 && onFind) onFind();
    }
}

mine::FieldPtr Mine::getField(int x, int y) const {
    if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) return nullptr;
    // Slots count from 1: (0, 0) is slot 1 and (30, 30) is 30 * 31 + 30 + 1 = 961.
    auto f = fields.getByIndex(y * SIZE + x + 1);
    return f ? *f : nullptr;
}

void Mine::updateActionPoints(const nlohmann::json& record) {
    if (!record.is_object()) return;
    const Reader points(record, "actionPoints");
    actionPoints.set(points.number("current"));
    // A countdown out of range is none.
    duration.set(static_cast<double>(points.duration("next").value_or(0)));
}

}  // namespace game::model
