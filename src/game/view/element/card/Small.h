#pragma once
// A card view that answers a hold: while its front shows, a hold opens the card detail overlay
// ("card.Detail") grown out of the card's centre.
#include <memory>

#include "core/TouchHandler.h"
#include "game/view/element/card/Abstract.h"

namespace game::view::element::card {

class Small : public Abstract {
public:
    static constexpr const char* DETAIL_OVERLAY = "card.Detail";

    explicit Small(std::shared_ptr<model::Card> model) : Abstract(std::move(model)) {}

    std::shared_ptr<core::TouchHandler> touchHandler;

    void showBack() override;
    void showFront() override;
    bool getTapForDetail() const { return tapForDetail; }
    const char* typeName() const override { return "card.Small"; }

protected:
    // The second construction step: the touch handler and its hold.
    void buildSmall();
    void onRemove() override;
    bool tapForDetail = true;
};

}  // namespace game::view::element::card
