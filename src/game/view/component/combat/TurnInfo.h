#pragma once
// The turn banner: the player's or the opponent's masked banner (520 x 224) with a text, grown out
// of the point 50 points above the screen centre in 300 ms, held 900 ms, shrunk back in 300 ms;
// the callback runs when it has gone (1500 ms). A banner shown while another is up replaces it and
// runs the earlier callback at once; removal drops the callback.
#include <functional>
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::combat {

class TurnInfo : public platform::Group {
public:
    static constexpr double WIDTH = 520, HEIGHT = 224;
    static constexpr double GROW_MS = 300, HOLD_MS = 900, SHRINK_MS = 300, START_SCALE = 0.01;

    static std::shared_ptr<TurnInfo> create();

    void showSelf(std::function<void()> callback);
    void showEnemy(std::function<void()> callback);
    void show(const std::string& text, std::function<void()> callback);

    const std::shared_ptr<core::widget::Text>& text() const { return text_; }
    const std::shared_ptr<platform::Image>& selfImage() const { return self_; }
    const std::shared_ptr<platform::Image>& enemyImage() const { return enemy_; }
    const char* typeName() const override { return "game.view.component.combat.TurnInfo"; }

protected:
    void onRemove() override;

private:
    void placeAtScale(double scale);
    std::shared_ptr<platform::Image> self_, enemy_;
    std::shared_ptr<core::widget::Text> text_;
    std::function<void()> pending_;
    std::string tag_;
};

}  // namespace game::view::component::combat
