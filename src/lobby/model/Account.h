#pragma once
// The lobby's account model, made anew at each lobby initialisation: the account's characters,
// the current character, the e-mail link state and the account id.
#include <optional>

#include <nlohmann/json.hpp>

#include "core/ObservableArray.h"
#include "core/application/Model.h"
#include "lobby/model/account/Character.h"

namespace lobby::model {

class Account : public core::application::Model {
public:
    core::ObservableArray<account::CharacterPtr> characters;
    // Set by the hand-over to the game; null before.
    account::CharacterPtr currentCharacter;
    // {email: false} or {email: {email, valid}}.
    nlohmann::json linking = {{"email", false}};

    void initLinking(const nlohmann::json& accountLinks);
    void setAccountId(nlohmann::json id) { accountId_ = std::move(id); }
    const nlohmann::json& getAccountId() const { return accountId_; }
    // Each {characterId, characterName, shard, world} of the list, in order.
    void initCharacters(const nlohmann::json& list);
    account::CharacterPtr addCharacter(nlohmann::json id, std::string name, std::string shard, nlohmann::json round);
    account::CharacterPtr getCharacter(const nlohmann::json& id) const;
    bool isCharacterLoggedIn() const { return currentCharacter != nullptr; }
    bool isSaved() const;

private:
    nlohmann::json accountId_;
};

}  // namespace lobby::model
