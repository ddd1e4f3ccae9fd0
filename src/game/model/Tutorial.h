#pragma once
// The tutorial's state outside the steps: the move the combat tutorial expects (none at start; only
// the next expectation replaces or clears it) and the two time marks of the tracking, in
// milliseconds of the runtime's clock (0 at start).
#include <optional>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"
#include "game/model/tutorial/ExpectedAction.h"

namespace game::model {

class Tutorial : public core::application::Model {
public:
    static constexpr const char* NOTHING_EXPECTED = ".*";

    // An `action` of ".*" clears the expectation; anything else becomes the new one.
    void setExpectedAction(const nlohmann::json& data);
    const std::optional<tutorial::ExpectedAction>& getExpectedAction() const { return expectedAction; }
    // The tutorial is never switched off.
    bool isActive() const { return true; }
    // Without an expectation any target is allowed. A source slot that is given must be one of
    // the expected source slots; the field must be one of the target slots, and a character that
    // is given must be the expected one.
    bool isFieldAllowedTarget(int fieldIndex, std::optional<int> characterIndex = std::nullopt,
                              std::optional<int> sourceIndex = std::nullopt) const;

    void setStepStartAt(double timeStamp) { stepStarted = timeStamp; }
    double getStepStartTime() const { return stepStarted; }
    void setSubStepStartAt(double timeStamp) { subStepStarted = timeStamp; }
    double getSubStepStartTime() const { return subStepStarted; }

private:
    std::optional<tutorial::ExpectedAction> expectedAction;
    double stepStarted = 0;
    double subStepStarted = 0;
};

}  // namespace game::model
