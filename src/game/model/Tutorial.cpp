/*
 * Stores the one move that the combat tutorial expects and checks the player's chosen target
 * against it.
 */
#include "game/model/Tutorial.h"

namespace game::model {

void Tutorial::setExpectedAction(const nlohmann::json& data) {
    const bool nothing = data.is_object() && data.contains("action") && data["action"] == NOTHING_EXPECTED;
    if (nothing)
        expectedAction.reset();
    else
        expectedAction.emplace(data);
}

bool Tutorial::isFieldAllowedTarget(int fieldIndex, std::optional<int> characterIndex, std::optional<int> sourceIndex) const {
    if (!expectedAction) return true;
    // An omitted source or character skips its own check, but the field is checked whenever a move
    // is expected.
    if (sourceIndex && !tutorial::ExpectedAction::holds(expectedAction->sourceSlots, *sourceIndex)) return false;
    return tutorial::ExpectedAction::holds(expectedAction->targetSlots, fieldIndex) &&
           (!characterIndex || tutorial::ExpectedAction::equals(expectedAction->targetCharacter, *characterIndex));
}

}  // namespace game::model
