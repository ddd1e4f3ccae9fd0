#pragma once
// The mine: 31 by 31 fields, row by row (y, then x, from 0), and the action points with the
// seconds until the next one.
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/ObservableArray.h"
#include "core/application/Model.h"
#include "game/model/mine/Field.h"

namespace game::model {

class Mine : public core::application::Model, public std::enable_shared_from_this<Mine> {
public:
    static constexpr int SIZE = 31;
    static constexpr int FIELD_COUNT = SIZE * SIZE;

    // Slot y * 31 + x + 1 holds the field at (x, y).
    core::ObservableArray<mine::FieldPtr> fields;
    core::Observable<std::optional<double>> actionPoints;
    // Seconds until the next action point.
    core::Observable<double> duration{0};
    // Called for each applied map change that reveals a find (the tutorial's mine check).
    std::function<void()> onFind;

    // A mine record {map, actionPoints}: rebuilds all 961 fields (every field not in the map is
    // covered) and takes the action points.
    void init(const nlohmann::json& record);
    // Applies field records {x, y, fieldtype, quality, mineable}; fields off the map and locked
    // fields are skipped.
    void updateFields(const nlohmann::json& fieldRecords);
    mine::FieldPtr getField(int x, int y) const;
    // {current, next}: the points, and the seconds until the next one.
    void updateActionPoints(const nlohmann::json& actionPointsRecord);

private:
    static std::optional<std::pair<int, int>> coordinates(const nlohmann::json& fieldRecord);
};

}  // namespace game::model
