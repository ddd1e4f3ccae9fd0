#pragma once
// The developer sandbox ("sandbox"): a test card in its compact, back and battlefield forms with
// buttons that play the battlefield card's animations, flip the compact card, change the PvP and
// events models and open the other test screens ("sandbox.cardSize", "sandbox.battlefield") and
// the combat result. The labels are fixed texts. The three test scenes are registered only in
// builds whose environment is not "live" (registerScenes), so a live build has no route to them.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/view/scene/Abstract.h"

namespace core::animator {
class Animator;
}
namespace core::widget {
class Group;
}
namespace game::model::card::combat {
class Active;
}
namespace game::view::element::card {
class Combat;
class Compact;
}

namespace game::view::scene {

class Sandbox : public Abstract {
public:
    static constexpr const char* REGISTRY_NAME = "game.view.scene.Sandbox";
    static constexpr const char* BACKGROUND = "game/assets/img/ui/content/background/citysubscreen.jpg";
    static constexpr const char* FRAME_IMAGE = "game/assets/img/sandbox/combatBG.jpg";
    static constexpr const char* CAPTURE_IMAGE = "game/assets/img/sandbox/combatScene.jpg";
    static constexpr const char* RESULT_LAYOUT = "game/config/animator/combat/BattleResult.json";
    static constexpr double DAMAGE_DELAY_MS = 500, SELECTOR_GAP = 90, BUTTON_HEIGHT = 52;

    // Registers the three test scenes when `allowed`, and takes them out otherwise.
    static void registerScenes(bool allowed);
    // The fixed record of the test card.
    static nlohmann::json testCardRecord();

    Sandbox();

    // The buttons by label (tests press them as a finger would).
    const std::map<std::string, platform::DisplayObjectPtr>& buttons() const { return buttons_; }
    const std::string& selectedElement() const { return element_; }
    const std::shared_ptr<model::card::combat::Active>& testCard() const { return card_; }
    const std::shared_ptr<element::card::Combat>& battlefieldCard() const { return combatCard_; }
    const std::shared_ptr<element::card::Compact>& compactCard() const { return compact_; }
    const std::shared_ptr<core::animator::Animator>& resultAnimator() const { return animator_; }
    void selectElement(const std::string& element) { element_ = element; }

protected:
    void onShow(const platform::SceneEvent& event) override;
    void beforeHide(const platform::SceneEvent& event) override;

private:
    void build();
    void clear();
    void addButton(const std::shared_ptr<core::widget::Group>& group, const std::string& label, std::function<void()> action);
    void damage();
    void heal();
    void buff();
    void toggleAnimator();
    void setPvpState(int number);
    void addEvent(const std::string& type, double timeLeft);

    std::string element_ = "fire";
    std::string tag_;
    std::shared_ptr<model::card::combat::Active> card_;
    std::shared_ptr<element::card::Compact> compact_;
    std::shared_ptr<element::card::Combat> combatCard_;
    std::shared_ptr<core::animator::Animator> animator_;
    std::shared_ptr<platform::Group> content_;
    std::map<std::string, platform::DisplayObjectPtr> buttons_;
};

}  // namespace game::view::scene
