#pragma once
// An empty deck place: the placeholder picture; a tap anywhere runs its action. Shown at its
// default alpha, and fully while editable.
#include <functional>
#include <memory>

#include "core/TouchHandler.h"
#include "game/view/element/button/EditMode.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::pageview::item::deck {

class Placeholder : public platform::Group, public element::button::Editable {
public:
    static constexpr const char* IMAGE = "game/assets/img/ui/deck/placeholder.png";
    static constexpr double WIDTH = 177, HEIGHT = 235, DEFAULT_ALPHA = 0.5;

    static std::shared_ptr<Placeholder> create(std::function<void()> onTap = {}, double defaultAlpha = DEFAULT_ALPHA);
    Placeholder(std::function<void()> onTap, double defaultAlpha);

    void setEditable(bool isEditable) override;

    std::shared_ptr<platform::Image> image;
    std::function<void()> onTap;
    const double defaultAlpha;
    bool isEditable = false;
    const char* typeName() const override { return "game.view.component.pageview.item.deck.Placeholder"; }

protected:
    void build();
    virtual void tapped();
    std::unique_ptr<core::TouchHandler> touch;
};

}  // namespace game::view::component::pageview::item::deck
