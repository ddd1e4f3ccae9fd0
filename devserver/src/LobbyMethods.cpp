/*
 * Answers the lobby's JSON-RPC calls out of two maps, one from device identifier to account and
 * one from session to device identifier. install() registers the handlers; a client first logs its
 * device in, and the session it gets leads later calls back to the account through
 * accountOfSession(). Creating or logging in a character makes a second, separate session, which
 * is bound in the GameWorld and returned with the game URL. One non-recursive mutex guards the
 * maps, options and id counters. The two account look-up helpers expect it to be held, since they
 * return pointers into the map.
 */
#include "LobbyMethods.h"

#include <random>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "GameWorld.h"
#include "HttpServer.h"

namespace devserver {
namespace {
// A body that is no object, or params of another type, turn into an empty object, so handlers can
// look members up directly and see them as absent.
nlohmann::json paramsOf(const RpcCall& call) {
    if (!call.request.is_object()) return nlohmann::json::object();
    const auto it = call.request.find("params");
    return it != call.request.end() && it->is_object() ? *it : nlohmann::json::object();
}

std::string textOf(const nlohmann::json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Null stands both for a missing member and for one of another type, such as a boolean or an
// object. characterCreate() relies on this to refuse a call without a usable world.
nlohmann::json scalarOf(const nlohmann::json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && (it->is_string() || it->is_number()) ? *it : nlohmann::json();
}
std::string hex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // The high four bits go first and leading zeros stay, so 0x0f becomes "0f" and n bytes
        // give exactly 2n digits.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xf];
    }
    return out;
}

// The salt goes in as its hex text, not as the bytes behind it. hashPassword() and checkPassword()
// share this function, so both sides agree; a change here makes hashes already stored stop
// matching. The 32-byte key comes back as 64 digits.
std::string pbkdf2(const std::string& password, const std::string& salt) {
    unsigned char key[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), LobbyMethods::PASSWORD_ITERATIONS, EVP_sha256(), sizeof key, key);
    return hex(key, sizeof key);
}
}  // namespace

LobbyMethods::PasswordHash LobbyMethods::hashPassword(const std::string& password) {
    unsigned char salt[16];
    // RAND_bytes reports success with 1 alone. Throwing on anything else keeps an unfilled salt
    // buffer from being hashed and stored.
    if (RAND_bytes(salt, sizeof salt) != 1) throw std::runtime_error("no random bytes for a password salt");
    PasswordHash h;
    h.salt = hex(salt, sizeof salt);
    h.hash = pbkdf2(password, h.salt);
    return h;
}

bool LobbyMethods::checkPassword(const PasswordHash& stored, const std::string& password) {
    // An account that has had no password set holds an empty hash and matches nothing, not even an
    // empty password.
    if (stored.hash.empty()) return false;
    const std::string given = pbkdf2(password, stored.salt);
    // Compared in full, whatever differs first.
    unsigned char diff = given.size() == stored.hash.size() ? 0 : 1;
    // Differing bits gather in diff, and a single one is enough to fail. The loop ends with the
    // shorter text, which is why a difference in length is put into diff beforehand.
    for (std::size_t i = 0; i < given.size() && i < stored.hash.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ stored.hash[i]);
    return diff == 0;
}

std::string LobbyMethods::randomHex(std::size_t bytes) {
    // Each thread has its own generator, so callers need no lock for it. Every draw gives one byte
    // from its lowest eight bits; randomHex(16) therefore returns 32 digits.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned>(generator() & 0xff);
        out += digits[b >> 4];
        out += digits[b & 0xf];
    }
    return out;
}

LobbyMethods::LobbyMethods(HttpServer& server, LobbyOptions options) : server_(server), options_(std::move(options)) {
    // The handlers capture this object, so it must stay alive for as long as the server can call
    // them.
    install(server);
}

void LobbyMethods::setOptions(LobbyOptions options) {
    std::lock_guard lock(mutex_);
    options_ = std::move(options);
}

std::int64_t LobbyMethods::addAccount(const std::string& identifier, const std::vector<CharacterRecord>& characters) {
    std::lock_guard lock(mutex_);
    auto& account = accounts_[identifier];
    // Id 0 marks a record that operator[] has just made; real ids count up from 1000. Adding a
    // known identifier again keeps its id, address and password but replaces its characters.
    if (account.id == 0) account.id = nextAccountId_++;
    account.characters = characters;
    return account.id;
}

bool LobbyMethods::hasAccount(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    return accounts_.count(identifier) != 0;
}

std::vector<LobbyMethods::CharacterRecord> LobbyMethods::charactersOf(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(identifier);
    return it == accounts_.end() ? std::vector<CharacterRecord>{} : it->second.characters;
}

std::string LobbyMethods::emailOf(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(identifier);
    return it == accounts_.end() ? "" : it->second.email;
}

LobbyMethods::PasswordHash LobbyMethods::passwordOf(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    const auto it = accounts_.find(identifier);
    return it == accounts_.end() ? PasswordHash{} : it->second.password;
}

LobbyMethods::AccountRecord* LobbyMethods::accountOfDevice(const std::string& identifier) {
    const auto it = accounts_.find(identifier);
    return it == accounts_.end() ? nullptr : &it->second;
}

// A request without a session looks up the empty text, which is no key because loginDevice()
// stores 32-digit sessions only. It ends in null just like an unknown session.
LobbyMethods::AccountRecord* LobbyMethods::accountOfSession(const nlohmann::json& request) {
    if (!request.is_object()) return nullptr;
    const auto session = sessions_.find(textOf(request, "session"));
    return session == sessions_.end() ? nullptr : accountOfDevice(session->second);
}

void LobbyMethods::install(HttpServer& server) {
    auto ok = [](const RpcCall&) { return RpcReply::success(nlohmann::json::object()); };
    server.addMethod("Application.getConfig", [this](const RpcCall&) {
        std::lock_guard lock(mutex_);
        return RpcReply::success(options_.config);
    });
    server.addMethod("Account.loginDevice", [this](const RpcCall& call) { return loginDevice(call); });
    server.addMethod("Account.createAccount", [this](const RpcCall& call) { return createAccount(call, false); });
    server.addMethod("Account.createAccountWithEmail", [this](const RpcCall& call) { return createAccount(call, true); });
    server.addMethod("Account.linkDevice", [this](const RpcCall& call) {
        // Links this device to the account of that address when the password matches.
        const auto params = paramsOf(call);
        const std::string email = textOf(params, "email"), identifier = textOf(params, "identifier");
        std::lock_guard lock(mutex_);
        if (identifier.empty()) return RpcReply::failure({"identifier_missing"});
        for (auto& [device, account] : accounts_) {
            // Accounts without an address are passed over; otherwise a request that lacks `email`
            // would match the first of them, empty text against empty text.
            if (account.email.empty() || account.email != email) continue;
            if (!checkPassword(account.password, textOf(params, "password"))) return RpcReply::failure({"wrong_password"});
            // The device gets a copy of the record under its own key, in place of what it held
            // before. Several entries can thus carry the same account id, which
            // "Account.linkEmail" allows for.
            const AccountRecord linked = account;
            accounts_[identifier] = linked;
            return RpcReply::success(nlohmann::json::object());
        }
        return RpcReply::failure({"account_not_found"});
    });
    server.addMethod("Account.linkEmail", [this](const RpcCall& call) {
        const auto params = paramsOf(call);
        const std::string email = textOf(params, "email"), password = textOf(params, "password");
        std::lock_guard lock(mutex_);
        auto* account = accountOfSession(call.request);
        if (!account) return RpcReply::failure({"session_invalid"});
        const auto at = email.find('@');
        const auto dot = at == std::string::npos ? std::string::npos : email.find('.', at);
        if (dot == std::string::npos || dot < at + 2) return RpcReply::failure({"invalid_email"});
        // These are the limits "Application.getConfig" hands to the client, so setOptions() moves
        // both together. 4 and 20 apply when a member is absent, and size() counts bytes.
        const auto& limits = options_.config["text_length"]["password"];
        if (password.size() < limits.value("length_min", 4u) || password.size() > limits.value("length_max", 20u))
            return RpcReply::failure({"invalid_password"});
        // An address counts as taken only under a different account id, since a linked device's
        // copy has the same id and may hold the same address.
        for (const auto& [device, other] : accounts_)
            if (&other != account && other.id != account->id && other.email == email) return RpcReply::failure({"email_taken"});
        account->email = email;
        account->password = hashPassword(password);
        return RpcReply::success(nlohmann::json::object());
    });
    server.addMethod("Account.checkClosedBetaEmail", [this](const RpcCall& call) {
        const std::string email = textOf(paramsOf(call), "email");
        std::lock_guard lock(mutex_);
        bool hasAccount = false;
        for (const auto& [identifier, account] : accounts_) hasAccount = hasAccount || (!email.empty() && account.email == email);
        return RpcReply::success({{"valid", email.find('@') != std::string::npos}, {"hasAccount", hasAccount}});
    });
    server.addMethod("Account.recoverPasswordEmail", ok);
    server.addMethod("Account.registerPushToken", ok);
    server.addMethod("Account.resetBadges", ok);
    server.addMethod("Character.getList", [this](const RpcCall& call) { return characterList(call); });
    server.addMethod("Character.create", [this](const RpcCall& call) { return characterCreate(call); });
    server.addMethod("Character.login", [this](const RpcCall& call) { return characterLogin(call); });
    server.addMethod("Character.changeNameTutorial", [this](const RpcCall& call) { return changeName(call); });
}

RpcReply LobbyMethods::loginDevice(const RpcCall& call) {
    const std::string identifier = textOf(paramsOf(call), "identifier");
    std::lock_guard lock(mutex_);
    auto* account = accountOfDevice(identifier);
    // Without an identifier nothing is registered here. A new record gets its id at once, because
    // 0 would mark it as unused to addAccount() and createAccount().
    if (!account && options_.registerUnknownDevices && !identifier.empty()) {
        accounts_[identifier].id = nextAccountId_++;
        account = accountOfDevice(identifier);
    }
    if (!account) return RpcReply::failure({"account_not_found"});
    const std::string session = randomHex(16);
    // Each login adds a session and removes none, so earlier sessions of the same device keep
    // working.
    sessions_[session] = identifier;
    nlohmann::json email = account->email.empty() ? nlohmann::json(false)
                                                  : nlohmann::json{{"email", account->email}, {"valid", false}};
    return RpcReply::success({{"accountId", account->id}, {"accountSessionhash", session}, {"accountLinks", {{"email", email}}}});
}

RpcReply LobbyMethods::createAccount(const RpcCall& call, bool withEmail) {
    const auto params = paramsOf(call);
    const std::string identifier = textOf(params, "identifier");
    if (identifier.empty()) return RpcReply::failure({"identifier_missing"});
    std::lock_guard lock(mutex_);
    // The configured refusal covers the plain call only; "Account.createAccountWithEmail" goes on
    // regardless. It is read under the lock because setOptions() may replace it.
    if (!withEmail && !options_.refuseAccountCreation.empty()) return RpcReply::failure({options_.refuseAccountCreation});
    auto& account = accounts_[identifier];
    // A repeated call for a known device answers the id it already has instead of using up a new
    // one.
    if (account.id == 0) account.id = nextAccountId_++;
    if (withEmail) account.email = textOf(params, "email");
    return RpcReply::success({{"accountId", account.id}});
}

RpcReply LobbyMethods::characterList(const RpcCall& call) {
    std::lock_guard lock(mutex_);
    auto* account = accountOfSession(call.request);
    if (!account) return RpcReply::failure({"session_invalid"});
    nlohmann::json list = nlohmann::json::array();
    for (const auto& c : account->characters)
        list.push_back({{"characterId", c.id}, {"characterName", c.name}, {"shard", c.shard}, {"world", c.world}});
    return RpcReply::success({{"characters", list}});
}

RpcReply LobbyMethods::characterCreate(const RpcCall& call) {
    const auto params = paramsOf(call);
    std::lock_guard lock(mutex_);
    auto* account = accountOfSession(call.request);
    if (!account) return RpcReply::failure({"session_invalid"});
    if (scalarOf(params, "world").is_null() || textOf(params, "shard").empty()) return RpcReply::failure({"world_invalid"});
    CharacterRecord c{nextCharacterId_++, "", textOf(params, "shard"), scalarOf(params, "world")};
    // The name comes from the id, so the first character is "Hero5000" and the next "Hero5001",
    // until changeName() replaces it.
    c.name = "Hero" + std::to_string(c.id.get<std::int64_t>());
    account->characters.push_back(c);
    const std::string session = randomHex(16);
    // The session is bound before the answer leaves, so the GameWorld knows it by the client's
    // first game call. mutex_ is held here, so bindSession() must not lead back into a method that
    // locks it.
    server_.gameWorld().bindSession(session, c.id);
    return RpcReply::success({{"characterId", c.id},
                              {"characterName", c.name},
                              {"gameUrl", server_.gameUrl()},
                              {"characterSessionHash", session}});
}

RpcReply LobbyMethods::characterLogin(const RpcCall& call) {
    const auto params = paramsOf(call);
    std::lock_guard lock(mutex_);
    auto* account = accountOfSession(call.request);
    if (!account) return RpcReply::failure({"session_invalid"});
    // Ids are compared as JSON values: the number 5000 finds character 5000, the string "5000"
    // does not.
    for (const auto& c : account->characters)
        if (c.id == scalarOf(params, "characterId")) {
            const std::string session = randomHex(16);
            server_.gameWorld().bindSession(session, c.id);
            return RpcReply::success({{"gameUrl", server_.gameUrl()}, {"characterSessionHash", session}});
        }
    return RpcReply::failure({"character_not_found"});
}

RpcReply LobbyMethods::changeName(const RpcCall& call) {
    const auto params = paramsOf(call);
    std::lock_guard lock(mutex_);
    auto* account = accountOfSession(call.request);
    if (!account) return RpcReply::failure({"session_invalid"});
    const std::string name = textOf(params, "newCharacterName");
    // The length is counted in bytes, so a non-ASCII letter in UTF-8 takes more than one. The
    // limits are fixed here and do not follow the configuration.
    if (name.size() < 3 || name.size() > 12) return RpcReply::failure({"name_invalid"});
    for (auto& c : account->characters)
        if (c.id == scalarOf(params, "characterId")) {
            c.name = name;
            // The name is kept in the account's list and also passed to the GameWorld, so that the
            // two do not drift apart.
            server_.gameWorld().renameCharacter(c.id, name);
            return RpcReply::success(nlohmann::json::object());
        }
    return RpcReply::failure({"character_not_found"});
}

}  // namespace devserver
