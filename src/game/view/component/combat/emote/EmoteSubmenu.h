#pragma once
// The emote drop-down: header (319 x 22), items (319 x 77; "inactive" items use the "active" image)
// and footer (319 x 21).
#include <memory>
#include <string>

#include "game/view/element/Submenu.h"

namespace game::view::component::combat::emote {

class EmoteSubmenu : public element::Submenu {
public:
    static constexpr double WIDTH = 319, HEADER_HEIGHT = 22, ITEM_HEIGHT = 77, FOOTER_HEIGHT = 21;
    static constexpr const char* DIRECTORY = "game/assets/img/combat/emote/menu/";

    static std::shared_ptr<EmoteSubmenu> create();
    platform::DisplayObjectPtr getMenuItem(const std::string& state, const element::submenu::Item& item) override;
    const char* typeName() const override { return "game.view.component.combat.emote.EmoteSubmenu"; }

protected:
    platform::DisplayObjectPtr getHeader() override;
    platform::DisplayObjectPtr getFooter() override;
};

}  // namespace game::view::component::combat::emote
