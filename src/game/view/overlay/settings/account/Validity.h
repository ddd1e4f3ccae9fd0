#pragma once
// The rules of the account forms, shared by every overlay that asks for an e-mail address, a
// password or a character name. Lengths are counted in bytes.
#include <string>

#include <nlohmann/json.hpp>

#include "lobby/controller/Account.h"
#include "lobby/model/Config.h"

namespace game::view::overlay::settings::account {

// Valid when the address holds an "@" and the first "." from that "@" on stands at least two
// places after it (one character between them); nothing is needed before the "@" or after the ".".
bool isValidEmail(const std::string& address);
// The password and player-name limits of the lobby's configuration; the defaults without one.
lobby::model::Config::Range passwordLimits();
lobby::model::Config::Range playerNameLimits();
// Whether the lobby's configuration shows a closed beta.
bool isClosedBeta();
// A password within the limits (the create and the login overlays use the same rule, so that a
// created password can always be used to log in).
bool isValidPassword(const std::string& password, const lobby::model::Config::Range& limits);

// The lobby's translation of (category, key) with "#name" placeholders filled from `params`.
std::string lobbyText(const std::string& category, const std::string& key, const nlohmann::json& params = nullptr);
// The lobby's text of a server's refusal `code` in `category`: the code's own text when the table has
// one, else the category's `generalKey` text, else `lastResort`. A code is never shown as a key.
std::string lobbyCodeText(const std::string& category, const std::string& code, const std::string& generalKey,
                          const std::string& lastResort);
// The lobby's account controller, while the lobby runs.
std::shared_ptr<lobby::controller::Account> lobbyAccount();

}  // namespace game::view::overlay::settings::account
