#pragma once
// The maintenance countdown: `preparationSeconds` holds false (none) until a countdown starts, then
// the whole seconds left, once per second down to 0.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/Observable.h"
#include "core/application/Model.h"
#include "core/helper/Cooldown.h"

namespace lobby::model {

class Service : public core::application::Model {
public:
    core::Observable<std::optional<std::int64_t>> preparationSeconds{std::nullopt};

    // (Re)starts the countdown: seconds, seconds - 1, ... 0, the first within a second.
    void startPreparation(std::int64_t seconds);

private:
    std::unique_ptr<core::helper::Cooldown> cooldown_;
};

}  // namespace lobby::model
