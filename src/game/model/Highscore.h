#pragma once
// The highscore table the screen last asked for, with the player's own place when listed.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/ObservableArray.h"
#include "core/application/Model.h"
#include "game/model/highscore/Row.h"

namespace game::model {

class Highscore : public core::application::Model {
public:
    core::ObservableArray<std::shared_ptr<highscore::Row>> rows;
    // The player's place; none ("false") at first and after clear().
    core::Observable<std::optional<double>> ownRank;

    void clear();
    // A highscore record {rows, ownRank}: ownRank only when the record has one, then the rows.
    void update(const nlohmann::json& record);
};

}  // namespace game::model
