#pragma once
// Base of the collection lists' items: the list item with a hold listener, and a stacking group
// that holds the item's view while its row is loaded.
#include <memory>

#include "core/widget/Group.h"
#include "core/widget/scrollListVertical/Item.h"
#include "platform/display/Geometry.h"

namespace game::view::element::scrollListVertical {

class Abstract : public core::widget::scrollListVertical::Item {
public:
    using core::widget::scrollListVertical::Item::Item;

    // The item's view while it is loaded.
    platform::DisplayObjectPtr item;
    // The centre of the item on the screen.
    platform::Point screenCentre() const;
    const char* typeName() const override { return "game.view.element.scrollListVertical.Abstract"; }

protected:
    void build();
    virtual bool onHold(const core::TouchEvent&) { return false; }
    virtual platform::DisplayObjectPtr createItem(const Model&) { return nullptr; }
    void loadResources() override;
    void unloadResources() override;
    void finalize() override;

    std::shared_ptr<core::widget::Group> stack;
};

}  // namespace game::view::element::scrollListVertical
