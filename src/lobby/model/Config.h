#pragma once
#include "core/application/Model.h"

namespace lobby::model {

// Filled by the lobby's controllers; holds nothing of its own yet.
class Config : public core::application::Model {};

}  // namespace lobby::model
