#pragma once
// The PvP matchmaking wait ("combat.PvpWaiting"): the search, the server's pending offer (a match by
// level, or against the computer) with its accept button, and a cancel button that leaves the queue
// through the combat controller (which hides this overlay once the server confirmed). The layout is
// rebuilt at every change of the matchmaking state or of the level-matching flag. A refused or
// unanswered cancel or accept shows its error under the box. The screen stays on while it is shown.
#include <memory>
#include <optional>
#include <string>

#include "core/Observable.h"
#include "core/animator/Animator.h"
#include "core/widget/Text.h"
#include "game/view/overlay/Abstract.h"

namespace game::view::overlay::combat {

class PvpWaiting : public overlay::Abstract {
public:
    static constexpr const char* LAYOUT = "game/config/animator/pvp/SimpleWaiting.json";

    struct Offer {
        std::string description, button;
        // "level" or "ai".
        std::string kind;
    };
    // The pending offer for a matchmaking state and level-matching flag; none without one.
    static std::optional<Offer> offerFor(const std::optional<std::string>& state, bool isMatchingLevel);

    PvpWaiting();

    // Rebuilds the layout from the PvP model.
    void rebuild();
    // The refusal's first error code ("" without one), or none for no answer.
    void showError(const std::optional<std::string>& code);

    const std::shared_ptr<core::animator::Animator>& getLayout() const { return layout; }
    platform::DisplayObjectPtr getCancelButton() const;
    // Null without an offer.
    platform::DisplayObjectPtr getAcceptButton() const;
    // The shown offer's description ("" with none) and error line ("" with none).
    std::string getOfferText() const;
    std::string getErrorText() const { return errorText ? errorText->text : ""; }
    // "smallSearchGroup" or "bigSearchGroup", and the matching-enabled group ("" with none).
    const std::string& getSearchGroup() const { return searchGroup; }
    const std::string& getMatchingEnabledGroup() const { return matchingEnabledGroup; }

    const char* typeName() const override { return "game.view.overlay.combat.PvpWaiting"; }

protected:
    void onCreate(OverlayEvent& event) override;
    void onShow(const OverlayEvent& event) override;
    void beforeHide(const OverlayEvent& event) override;
    void onDestroy(const OverlayEvent& event) override;

private:
    void follow();
    void stopFollowing();
    void cancel();
    void accept(const std::string& kind);

    std::shared_ptr<core::animator::Animator> layout;
    std::shared_ptr<core::widget::Text> errorText;
    std::string searchGroup, matchingEnabledGroup;
    core::WeakObservable<core::Observable<std::optional<std::string>>> state;
    core::WeakObservable<core::Observable<bool>> isMatchingLevel;
};

}  // namespace game::view::overlay::combat
