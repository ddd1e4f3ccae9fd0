#pragma once
// The lobby's account model, made anew at each lobby initialisation.
#include <nlohmann/json.hpp>

#include "core/application/Model.h"

namespace lobby::model {

class Account : public core::application::Model {
public:
    // The character logged in or created through the lobby in this initialisation; null before.
    nlohmann::json currentCharacter;
    bool isCharacterLoggedIn() const { return !currentCharacter.is_null(); }
};

}  // namespace lobby::model
