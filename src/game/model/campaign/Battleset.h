#pragma once
// One battle set of the campaign (number 0 is the tutorial set): its battles by number and how far
// it is finished.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Observable.h"
#include "core/ObservableArray.h"
#include "game/model/campaign/Battle.h"

namespace game::model::campaign {

class Battleset {
public:
    // A battle-set record: {id, finishedDifficulty, finishedBattle, battles}; any field may be missing.
    explicit Battleset(const nlohmann::json& record);
    // Merges the record: absent values keep theirs, absent battles stay unchanged.
    void setBattleSetData(const nlohmann::json& record);
    // Merges each battle of the `battles` record into the battle of its number, or adds it.
    void setBattles(const nlohmann::json& battlesRecord);
    bool isTutorial() const { return battleSetId == 0; }
    bool isFinishedInAnyDifficulty() const { return finishedDifficulty.get() != "none"; }

    int battleSetId = 1;
    core::ObservableArray<std::shared_ptr<Battle>> battles;
    core::Observable<std::string> finishedDifficulty{"none"};
    core::Observable<double> finishedBattle{0};
};

}  // namespace game::model::campaign
