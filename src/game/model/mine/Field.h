#pragma once
// One field of the mine map. Types: -1 covered, 0 dug out and empty, above 0 a content type; a
// quality above 0 marks a find. `isLocked` is set while a dig request for the field runs.
#include <memory>

#include "core/Observable.h"

namespace game::model {
class Mine;
}

namespace game::model::mine {

struct Field {
    std::weak_ptr<Mine> mine;
    core::Observable<double> x{0}, y{0};
    core::Observable<double> type{-1};
    core::Observable<double> quality{0};
    core::Observable<bool> mineable{false};
    bool isLocked = false;
};

using FieldPtr = std::shared_ptr<Field>;

// A field of the mine at (x, y), covered unless told otherwise.
FieldPtr createField(const std::shared_ptr<Mine>& mine, int x, int y, double type = -1, double quality = 0,
                     bool mineable = false);

}  // namespace game::model::mine
