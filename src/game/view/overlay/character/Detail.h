#pragma once
// The hero detail ("character.Detail"): the hero with its spells, and for an owned hero the orb
// group and the coming spell unlocks, laid out and animated by "legend/LegendDetails". Lifting the
// finger during the opening closes it again; afterwards a tap does.
#include <memory>
#include <vector>

#include "core/animator/Animator.h"
#include "game/model/Hero.h"
#include "core/helper/tutorialHelper.h"
#include "game/view/overlay/Abstract.h"

namespace game::view::overlay::character {

class Detail : public Abstract {
public:
    static constexpr const char* LAYOUT = "game/config/animator/legend/LegendDetails.json";

    Detail();

    std::shared_ptr<core::animator::Animator> animator;
    bool hiding = false;
    bool opened = false;
    std::vector<std::shared_ptr<model::hero::Spell>> spells;
    std::shared_ptr<model::Hero> model;

    bool onTap(const core::TouchEvent& event) override;
    const char* typeName() const override { return "overlay.character.Detail"; }

protected:
    void onCreate(OverlayEvent& event) override;
    void onHide(const OverlayEvent& event, const std::function<void()>& callback) override;
    CloseButtonParams getCloseButtonParams() override { return {"close", nullptr}; }
};

}  // namespace game::view::overlay::character
