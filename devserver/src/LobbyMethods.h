#pragma once
// The lobby's JSON-RPC methods of the devserver, with in-memory accounts (by device identifier),
// characters per account on worlds, and sessions as random hex. Sessions of the lobby's answers
// name the account of later calls; "Character.login" and "Character.create" answer a `gameUrl` of
// the devserver's own game endpoint.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

class HttpServer;
struct RpcCall;
struct RpcReply;

struct LobbyOptions {
    // A device that logs in without an account gets one (the run command's road); false: the
    // login is refused with `success` false until "Account.createAccount".
    bool registerUnknownDevices = true;
    // When set, "Account.createAccount" is refused with this error code.
    std::string refuseAccountCreation;
    // The client configuration that "Application.getConfig" answers.
    nlohmann::json config = {{"feature_flags", {{"closed_beta", false}}},
                             {"text_length", {{"player", {{"length_min", 3}, {"length_max", 12}}},
                                              {"password", {{"length_min", 4}, {"length_max", 20}}}}}};
};

class LobbyMethods {
public:
    struct CharacterRecord {
        nlohmann::json id;
        std::string name;
        std::string shard;
        nlohmann::json world;
    };

    LobbyMethods(HttpServer& server, LobbyOptions options = {});

    void setOptions(LobbyOptions options);
    // An account for that device identifier with these characters (in list order); returns its id.
    std::int64_t addAccount(const std::string& identifier, const std::vector<CharacterRecord>& characters = {});
    bool hasAccount(const std::string& identifier) const;
    std::vector<CharacterRecord> charactersOf(const std::string& identifier) const;

    static std::string randomHex(std::size_t bytes);

    // Passwords are kept only as a salted PBKDF2-SHA256 hash.
    static constexpr int PASSWORD_ITERATIONS = 10000;
    struct PasswordHash {
        std::string salt, hash;  // hex
    };
    static PasswordHash hashPassword(const std::string& password);
    static bool checkPassword(const PasswordHash& stored, const std::string& password);
    // The e-mail address linked to the account of that device ("" when none).
    std::string emailOf(const std::string& identifier) const;
    // The stored hash of the account of that device (empty when none).
    PasswordHash passwordOf(const std::string& identifier) const;

private:
    struct AccountRecord {
        std::int64_t id = 0;
        std::vector<CharacterRecord> characters;
        std::string email;
        PasswordHash password;
    };

    void install(HttpServer& server);
    AccountRecord* accountOfSession(const nlohmann::json& request);
    AccountRecord* accountOfDevice(const std::string& identifier);
    RpcReply loginDevice(const RpcCall& call);
    RpcReply createAccount(const RpcCall& call, bool withEmail);
    RpcReply characterList(const RpcCall& call);
    RpcReply characterCreate(const RpcCall& call);
    RpcReply characterLogin(const RpcCall& call);
    RpcReply changeName(const RpcCall& call);

    HttpServer& server_;
    mutable std::mutex mutex_;
    LobbyOptions options_;
    std::map<std::string, AccountRecord> accounts_;       // by device identifier
    std::map<std::string, std::string> sessions_;         // account session -> device identifier
    std::int64_t nextAccountId_ = 1000;
    std::int64_t nextCharacterId_ = 5000;
};

}  // namespace devserver
