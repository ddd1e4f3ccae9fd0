#pragma once
// The big hero picture (447 x 714): card background, big portrait and legend frame; mirrored for
// the viewing direction "left"; as a snapshot on request; a hold opens the hero detail when asked.
#include <memory>
#include <string>

#include "core/TouchHandler.h"
#include "game/model/Hero.h"
#include "game/view/element/card/SnapshotOrGroup.h"
#include "platform/display/Image.h"

namespace game::view::element::character::big {

class Image : public card::SnapshotOrGroup {
public:
    static constexpr double WIDTH = 447, HEIGHT = 714;
    static constexpr const char* DETAIL_OVERLAY = "character.Detail";

    static std::shared_ptr<Image> create(std::shared_ptr<model::Hero> model, const std::string& viewingDirection = "right",
                                         bool isSnapshot = false, bool hasDetailView = false);

    double getWidth() const override { return WIDTH; }
    double getHeight() const override { return HEIGHT; }
    std::shared_ptr<platform::Image> portrait;
    const std::shared_ptr<core::TouchHandler>& getTouchHandler() const { return touchHandler_; }
    const char* typeName() const override { return "character.big.Image"; }

protected:
    void build(const std::string& viewingDirection, bool isSnapshot, bool hasDetailView, bool withCard);
    void onRemove() override;

    std::shared_ptr<model::Hero> model_;
    std::shared_ptr<core::TouchHandler> touchHandler_;
};

}  // namespace game::view::element::character::big
