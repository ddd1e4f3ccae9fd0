#pragma once
// The sandbox's battlefield test ("sandbox.battlefield"): a battlefield over two empty rows and
// three buttons that play the battlefield-wide spell effects.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/view/scene/AbstractWithBars.h"

namespace game::model {
class Combat;
}
namespace game::view::component::combat {
class Battlefield;
}

namespace game::view::scene::sandbox {

class Battlefield : public AbstractWithBars {
public:
    static constexpr const char* REGISTRY_NAME = "game.view.scene.sandbox.Battlefield";
    static constexpr double MARGIN = 10;

    // A combat of two sides without cards or field effects.
    static nlohmann::json testCombatRecord();

    Battlefield();

    const std::map<std::string, platform::DisplayObjectPtr>& buttons() const { return buttons_; }
    const std::shared_ptr<component::combat::Battlefield>& battlefield() const { return battlefield_; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<model::Combat> combat_;
    std::shared_ptr<component::combat::Battlefield> battlefield_;
    std::map<std::string, platform::DisplayObjectPtr> buttons_;
};

}  // namespace game::view::scene::sandbox
