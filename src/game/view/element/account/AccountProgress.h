#pragma once
// The player's level and experience display carried across scenes: a WithXp that follows the
// character's experience from construction to removal.
#include <memory>

#include "core/application/layer/Layer.h"
#include "game/model/Character.h"
#include "game/view/element/account/WithXp.h"

namespace game::view::element::account {

class AccountProgress : public WithXp, public core::application::layer::ViewElement {
public:
    // Options over {x 20, y 1}; the character is the game's model "character" unless given.
    static std::shared_ptr<AccountProgress> create(WithXpOptions options = {},
                                                   std::shared_ptr<model::Character> character = nullptr);

    void init(const nlohmann::json& params) override;
    bool isEqual(const nlohmann::json&) const override { return true; }
    const char* typeName() const override { return "game.view.element.account.AccountProgress"; }

protected:
    void finalize() override;

private:
    std::shared_ptr<model::Character> character;
};

}  // namespace game::view::element::account
