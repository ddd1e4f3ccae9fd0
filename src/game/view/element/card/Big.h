#pragma once
// The big card (447 x 714): big back and big front, and the corner banner.
#include <memory>
#include <string>

#include "core/helper/tutorialHelper.h"
#include "core/widget/Text.h"
#include "game/view/element/card/Abstract.h"
#include "game/view/element/card/big/Back.h"
#include "game/view/element/card/big/Front.h"
#include "platform/display/Image.h"

namespace game::view::element::card {

// The corner banner: its picture and its text in one group over the card's top-right corner.
class Banner : public platform::Group {
public:
    const char* typeName() const override { return "card.big.Banner"; }
};

class Big : public Abstract, public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr double BANNER_FADE_MS = 400;
    static constexpr double BANNER_WIDTH = 168, BANNER_HEIGHT = 162;

    // Without frontIsSnapshot the front is a plain group, which can neither flip nor tilt.
    static std::shared_ptr<Big> create(std::shared_ptr<model::Card> model, bool frontIsSnapshot = false);
    explicit Big(std::shared_ptr<model::Card> model) : Abstract(std::move(model)) {}

    // The banner over the top-right corner; the name is fitted again to end before it.
    void showBanner(const std::string& text);
    std::shared_ptr<big::Front> bigFront() const { return std::static_pointer_cast<big::Front>(front); }
    const std::shared_ptr<core::widget::Text>& getBannerText() const { return bannerText; }
    const std::shared_ptr<Banner>& getBanner() const { return bannerGroup; }
    const char* typeName() const override { return "card.Big"; }

private:
    std::shared_ptr<Banner> bannerGroup;
    std::shared_ptr<platform::Image> banner;
    std::shared_ptr<core::widget::Text> bannerText;
};

}  // namespace game::view::element::card
