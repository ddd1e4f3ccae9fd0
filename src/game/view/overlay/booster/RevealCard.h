#pragma once
// The reveal of one booster card ("booster.RevealCard"): the face-down card turns and moves to the
// centre; a new card gets the "new" banner and an OK button, a known card is shown beside the owned
// one and fused into the result, whose XP bar fills from the old state. A tap in the wait before
// the presentation, or during the fusion, skips to its end.
#include <memory>
#include <optional>

#include "game/controller/Shop.h"
#include "game/view/overlay/Abstract.h"
#include "platform/runtime/Timers.h"

namespace game::view::element::card {
class Big;
namespace component {
class XpBar;
}
}  // namespace game::view::element::card
namespace game::view::element::button {
class Text;
}

namespace game::view::overlay::booster {

class RevealCard : public Abstract {
public:
    static constexpr double PRESENTATION_DELAY_MS = 600;
    RevealCard();

    controller::BoosterCardInfo info;
    int index = 1;
    double startX = 0, startY = 0, startScale = 0.5;
    std::shared_ptr<element::card::Big> drawn, current, result;
    platform::DisplayObjectPtr drawnLabel, currentLabel, resultLabel;
    std::shared_ptr<element::button::Text> fusionButton, okButton;
    std::shared_ptr<element::card::component::XpBar> xpBar;
    bool revealIsInProgress = false, fusionIsInProgress = false;

    bool onTap(const core::TouchEvent& event) override;
    void startFusion();
    const char* typeName() const override { return "game.view.overlay.booster.RevealCard"; }

protected:
    void onCreate(OverlayEvent& event) override;
    void onShow(const OverlayEvent& event) override;
    void onHide(const OverlayEvent& event, const std::function<void()>& callback) override;
    void onDestroy(const OverlayEvent& event) override;

private:
    void present(bool animated);
    void presentNew(bool animated);
    void presentComparison(bool animated);
    void endFusion(bool animated);
    void showOk(double delay, double time, bool sendShown);
    void to(const platform::DisplayObjectPtr& object, platform::TransitionParams p);
    void cancelAll();
    double presentationScale() const;
    std::optional<platform::TimerHandle> presentationTimer;
    std::function<void()> afterReveal;
    nlohmann::json params;
    std::string tag;
    bool shown = false;
};

}  // namespace game::view::overlay::booster
