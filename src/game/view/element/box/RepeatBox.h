#pragma once
// The papyrus box: a nine-slice box whose sides grow in whole steps (44 points by default) and
// whose borders are rows of tiles; the inside shows "fill.png".
#include <memory>

#include "game/view/element/box/Abstract.h"

namespace game::view::element::box {

class RepeatBox : public Abstract {
public:
    static std::shared_ptr<RepeatBox> create(BoxOptions options);

    explicit RepeatBox(BoxOptions options) : Abstract(std::move(options)) {}

    // The stepped side: two corners, plus the fewest whole steps that reach `side`.
    static double steppedSide(double side, double corner, double step);

    const char* typeName() const override { return "game.view.element.box.RepeatBox"; }

protected:
    void checkBoxPrefab(BoxOptions& options) override;
    void updateMinDimensions() override;
    platform::DisplayObjectPtr createFill() override;
    platform::DisplayObjectPtr createBorderTop() override;
    platform::DisplayObjectPtr createBorderBottom() override;
    platform::DisplayObjectPtr createBorderLeft() override;
    platform::DisplayObjectPtr createBorderRight() override;

private:
    platform::DisplayObjectPtr tiles(const std::string& file, bool horizontal, double px, double py);
};

}  // namespace game::view::element::box
