#pragma once
// The combat result scene ("combat.result"): the last frame of the combat stays on screen while
// the portrait of the shown combatant flies in ("combat/CharacterAnimation"); at the layout's end
// the queued overlays (the combat result first) are shown one at a time, the picture fades, and
// the last overlay's closing leaves for `nextScene`.
//
// Params: combatSceneImage (a display-object handle of the combat's capture, or an image path),
// nextScene, characterType ("npc" or "hero"), characterId.
#include <memory>
#include <string>

#include "core/GlobalEvent.h"
#include "game/view/scene/AbstractWithBars.h"

namespace core::animator {
class Animator;
}

namespace game::view::scene::combat {

class Result : public AbstractWithBars {
public:
    static constexpr const char* REGISTRY_NAME = "game.view.scene.combat.Result";
    static constexpr const char* LAYOUT = "game/config/animator/combat/CharacterAnimation.json";
    static constexpr double CAPTURE_FADE_DELAY_MS = 100, CAPTURE_FADE_MS = 2000;
    static constexpr double WIGGLE_MS = 600, WIGGLE_ANGLE = 12;

    struct Placement {
        double scale, xOffset, y;
    };
    // "npc": 0.82, -55, 60; "hero": 0.87, -55, 633 (any other type as "npc").
    static Placement placement(const std::string& characterType);

    Result();
    ~Result() override;

    const std::shared_ptr<core::animator::Animator>& animator() const { return animator_; }
    const platform::DisplayObjectPtr& capture() const { return capture_; }
    const std::string& nextScene() const { return nextScene_; }

protected:
    void beforeShow(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void onHide(const platform::SceneEvent& event) override;

private:
    void animationFinished();
    void playQueuedOverlay();
    void wiggle();
    std::weak_ptr<Result> weakSelf();

    nlohmann::json params_;
    std::string nextScene_;
    platform::DisplayObjectPtr capture_;
    std::shared_ptr<core::animator::Animator> animator_;
    std::string tag_;
    core::GlobalEvent::Remover removeOverlayListener_;
    bool finished_ = false;
};

}  // namespace game::view::scene::combat
