#pragma once
// The number rule lives in core so that the lobby and the download controller share it.
#include "core/data/Number.h"

namespace game::model {
using core::data::isTrue;
using core::data::MAX_COUNTDOWN_SECONDS;
using core::data::numberField;
using core::data::toCountdown;
using core::data::toId;
using core::data::toIndex;
using core::data::toInteger;
using core::data::toNumber;
}  // namespace game::model
