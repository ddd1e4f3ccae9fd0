#pragma once
// The reader of server records lives in core so that the lobby and the download controller share it.
#include "core/data/Reader.h"

namespace game::model {
using core::data::Reader;
}  // namespace game::model
