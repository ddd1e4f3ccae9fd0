#pragma once
// The character's standing, read once from the character model: the level badge, the name, the
// rating and the league, and the experience bar with its numbers.
#include <memory>

#include "core/widget/Text.h"
#include "game/view/element/account/WithXp.h"
#include "game/view/element/text/TextNumber.h"
#include "platform/display/Group.h"

namespace game::model {
class Character;
}

namespace game::view::overlay::account::accountInfo {

class AccountValues : public platform::Group {
public:
    static std::shared_ptr<AccountValues> create(const model::Character& character);
    const std::shared_ptr<core::widget::Text>& getName() const { return name; }
    const std::shared_ptr<element::text::TextNumber>& getRating() const { return rating; }
    const std::shared_ptr<element::text::TextNumber>& getRank() const { return rank; }
    const std::shared_ptr<element::account::WithXp>& getXpBar() const { return xpBar; }
    const char* typeName() const override { return "game.view.overlay.account.accountInfo.AccountValues"; }

private:
    std::shared_ptr<element::account::WithXp> badge, xpBar;
    std::shared_ptr<core::widget::Text> name;
    std::shared_ptr<element::text::TextNumber> rating, rank;
};

}  // namespace game::view::overlay::account::accountInfo
