#pragma once
// The sandbox's card-size test ("sandbox.cardSize"): two big cards of one test card, 520 and 540
// points tall, either side of the screen centre, a flip of the first and a firework.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/view/scene/AbstractWithBars.h"

namespace game::model::card::combat {
class Active;
}
namespace game::view::element::card {
class Big;
}

namespace game::view::scene::sandbox {

class CardSize : public AbstractWithBars {
public:
    static constexpr const char* REGISTRY_NAME = "game.view.scene.sandbox.CardSize";
    static constexpr double FIRST_HEIGHT = 520, SECOND_HEIGHT = 540, GAP = 20;

    static nlohmann::json testCardRecord();

    CardSize();

    const std::map<std::string, platform::DisplayObjectPtr>& buttons() const { return buttons_; }
    const std::shared_ptr<element::card::Big>& firstCard() const { return first_; }
    const std::shared_ptr<element::card::Big>& secondCard() const { return second_; }

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    void firework();

    std::shared_ptr<model::card::combat::Active> card_;
    std::shared_ptr<element::card::Big> first_, second_;
    std::map<std::string, platform::DisplayObjectPtr> buttons_;
};

}  // namespace game::view::scene::sandbox
