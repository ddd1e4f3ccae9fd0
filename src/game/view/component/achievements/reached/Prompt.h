#pragma once
// The prompt of a reached achievement step: the icon, the box with the title and description, and
// the check under the box. It grows into its place from its centre, bursts behind the icon, pulses
// the check and draws its mark; it shrinks away towards its centre.
#include <functional>
#include <memory>

#include "game/model/Achievements.h"
#include "game/view/component/achievements/Icon.h"
#include "game/view/component/achievements/reached/Box.h"
#include "game/view/component/achievements/reached/Check.h"
#include "platform/display/Group.h"

namespace game::view::component::achievements::reached {

class Prompt : public platform::Group {
public:
    static constexpr double BOX_X = 150, BOX_Y = 10;
    static constexpr double CHECK_X = 280, CHECK_ABOVE_BOX_BOTTOM = 40;
    static constexpr double GROW_MS = 300, SHRINK_MS = 300, PULSE_MS = 100, PULSE_SCALE = 1.2;
    static constexpr double SMALL_SCALE = 0.01;
    static constexpr const char* BURST_EFFECT = "achievements.Reached";

    static std::shared_ptr<Prompt> create(const model::Achievements::Entry& entry);

    // The place of the prompt's top-left corner at full size.
    void setPlace(double left, double top);
    // Grows into its place, then bursts and pulses the check; onComplete when the check mark has
    // been drawn. Both operations drop their onComplete when the prompt is removed meanwhile.
    void show(std::function<void()> onComplete);
    void hide(std::function<void()> onComplete);

    const std::shared_ptr<Box>& getBox() const { return box_; }
    const std::shared_ptr<Icon>& getIcon() const { return icon_; }
    const std::shared_ptr<Check>& getCheck() const { return check_; }
    const model::Achievements::Entry& getEntry() const { return entry_; }
    const char* typeName() const override { return "game.view.component.achievements.reached.Prompt"; }

protected:
    void onRemove() override;

private:
    // Scales `target` to `scale` about the centre of its box at full size, whose top-left corner is
    // (left, top).
    static void scaleAboutCentre(const std::shared_ptr<platform::DisplayObject>& target, double left, double top, double width,
                                 double height, double scale, double alpha, double time, const std::string& easing,
                                 const std::string& tag, std::function<void()> onComplete);
    void burst();
    void pulseCheck(std::function<void()> onComplete);

    model::Achievements::Entry entry_;
    std::shared_ptr<Box> box_;
    std::shared_ptr<Icon> icon_;
    std::shared_ptr<Check> check_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string tag_;
};

}  // namespace game::view::component::achievements::reached
