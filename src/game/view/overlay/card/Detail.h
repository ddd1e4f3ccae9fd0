#pragma once
// The card detail ("card.Detail"): the card in its big form grown out of the point where it was
// held, with up to six ability call-outs to its left; a tap shrinks it back and closes it.
#include <memory>
#include <string>

#include "game/model/Card.h"
#include "game/view/element/card/Big.h"
#include "core/helper/tutorialHelper.h"
#include "game/view/overlay/Abstract.h"

namespace game::view::overlay::card {

class Detail : public Abstract {
public:
    static constexpr int MAX_LIST_ITEMS = 6;
    static constexpr double SHOW_DELAY_MS = 100, MOVE_MS = 300;

    Detail();

    std::shared_ptr<model::Card> model;
    double startX = 0, startY = 0;
    std::shared_ptr<platform::Group> detailGroup;
    std::shared_ptr<element::card::Big> bigCard;
    bool hiding = false;
    // Set once the opening has ended without a closing begun ("cardDetailsShown").
    bool detailsShown = false;

    bool onTap(const core::TouchEvent& event) override;
    const char* typeName() const override { return "overlay.card.Detail"; }

protected:
    void onCreate(OverlayEvent& event) override;
    void onShow(const OverlayEvent& event) override;
    void onHide(const OverlayEvent& event, const std::function<void()>& callback) override;
    CloseButtonParams getCloseButtonParams() override { return {"close", nullptr}; }

private:
    std::string transitionTag;
};

}  // namespace game::view::overlay::card
