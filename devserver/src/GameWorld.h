#pragma once
// The game endpoint's player state: one snapshot per character, seeded from the same record for
// every new character and kept for as long as the devserver runs; each character session the lobby
// hands out plays on its character's snapshot (a session no lobby bound has one of its own). "Init.get" answers the whole snapshot; the area methods answer
// and change their part of it as a game server would (spending resources, uncovering mine fields,
// storing decks) and refuse what the state forbids.
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "HttpServer.h"

namespace devserver {

class PushServer;

class GameWorld {
public:
    static constexpr int MINE_SIZE = 31;
    // The dug-out shaft a new mine has: the middle row, with the row below it open to digging.
    static constexpr int MINE_SHAFT_ROW = MINE_SIZE / 2;
    static constexpr int MAX_BUILDING_LEVEL = 10;
    static constexpr int ACTION_POINT_PRICE = 10, ACTION_POINT_REFILL = 20;

    GameWorld();
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;
    // Adds the game methods to an endpoint's method table.
    void install(std::map<std::string, RpcMethod>& methods);

    // The snapshot a new character starts with: a player past the tutorial.
    static nlohmann::json seedSnapshot();
    // A player who has played nothing: no checkpoint, only the tutorial's battle set, a small
    // collection with one deck, and the purse of a first start.
    static nlohmann::json newPlayerSnapshot();
    // The abilities a card explains ("skillInfos"): those of the collection card `cardId`, then
    // those a copy carries besides, each once.
    static nlohmann::json cardSkillInfos(int cardId, const std::vector<std::string>& carried = {});
    // Characters first seen from now on start from this snapshot.
    void setSeed(nlohmann::json seed);
    // That character session plays on the state of that character (the lobby's characterId) from
    // now on; earlier sessions of the character keep playing on it too until forgotten.
    void bindSession(const std::string& session, const nlohmann::json& characterId);
    // The name the lobby gave that character, into its snapshot.
    void renameCharacter(const nlohmann::json& characterId, const std::string& name);

    // Test controls. Each applies to every character known so far and to every new one.
    void setCharacterState(int type, nlohmann::json data = nlohmann::json::object());
    void edit(const std::function<void(nlohmann::json& snapshot)>& change);
    // The combat socket that fight starts answer.
    void setCombatSocket(const std::string& url, int port);
    // A copy of the snapshot of that session (the seed when none was seen yet).
    nlohmann::json snapshotOf(const std::string& session) const;
    // Changes the snapshot of one session (made from the seed when it has none yet).
    void editSession(const std::string& session, const std::function<void(nlohmann::json& snapshot)>& change);

    // The push server that the state changes below are pushed to; its address goes into the
    // snapshot's configuration. Null: none (the changes are made, nothing is pushed).
    void setPushServer(PushServer* push);
    // State changes of every character known so far, each pushed to that character:
    // the running building upgrade ends now ("buildingsUpgrade", also pushed when an upgrade ends
    // by its own time on the devserver's clock);
    void finishBuildingUpgrades();
    // the palace's taxes ("taxesUpdate");
    void setTaxes(double goldCurrent, double goldMax, double goldRate);
    // experience gained; each level reached raises the card level and pays gold ("levelUp");
    void grantXp(double xp);
    // an achievement's counter, completing its ongoing step when reached ("achievementUpdate");
    void setAchievementCounter(std::int64_t achievementId, double counter);
    // a server event starts ("serverEvent", to everyone).
    void startServerEvent(const std::string& type, double prependTimeLeft, double timeLeft, double appendTimeLeft);
    // A tutorial battle (1 to 4) won by that session's character: the tutorial set counts it
    // finished, the checkpoint "tutorial_combat" (group 2) of that battle is reached, and after the
    // fourth battle set 1 opens. Answers the changed battle-set records (a result's `newProgress`).
    nlohmann::json recordTutorialWin(const std::string& session, int battleId);
    // Adds gold or premium to that session's purse; answers the new amount.
    double addGold(const std::string& session, double amount);
    double addPremium(const std::string& session, double amount);
    // The session of a character of that name seen so far ("" when none).
    std::string sessionNamed(const std::string& characterName) const;
    // Forgets every session but `keep`, as a server lets sessions expire: a session bound to a
    // character lets go of it (the character's state stays), an unbound one loses its snapshot. A
    // client that logs in again gets a new session. Answers how many were forgotten.
    std::size_t forgetSessionsBut(const std::string& keep);
    // Gold paid per level reached.
    static constexpr double LEVEL_UP_GOLD = 100;

private:
    using Handler = std::function<RpcReply(nlohmann::json& snapshot, const nlohmann::json& params)>;
    void add(std::map<std::string, RpcMethod>& methods, const std::string& name, Handler handler);
    double addToPurse(const std::string& session, const char* kind, double added);
    nlohmann::json& snapshotFor(const std::string& session);
    // The key of the snapshot a session plays on, and the latest session of a snapshot's key.
    std::string keyOf(const std::string& session) const;
    std::string sessionOfKey(const std::string& key) const;
    static RpcReply selectDeck(nlohmann::json& s, const nlohmann::json& params, const char* mode);
    static std::optional<nlohmann::json> deckOf(nlohmann::json& s, const nlohmann::json& params);
    static RpcReply configSet(nlohmann::json& s, const nlohmann::json& params);
    static RpcReply mineInteract(nlohmann::json& s, const nlohmann::json& params);
    static RpcReply buyBooster(nlohmann::json& s, const nlohmann::json& params, const char* currency);

    void pushTo(const std::string& session, const std::string& event, const nlohmann::json& payload);
    // Ends each running upgrade whose time has passed and pushes it; sleeps until the next one ends.
    void runUpgradeTimer();
    void endUpgrade(const std::string& session, nlohmann::json& snapshot);

    mutable std::mutex mutex_;
    PushServer* push_ = nullptr;
    nlohmann::json seed_;
    std::map<std::string, nlohmann::json> snapshots_;        // by character key, or by an unbound session
    std::map<std::string, std::string> characterOf_;         // bound session -> character key
    std::map<std::string, std::string> latestSession_;       // character key -> its latest bound session
    std::int64_t nextDeckId_ = 100;
    nlohmann::json combatSocket_ = {{"url", "127.0.0.1"}, {"port", 0}};
    std::condition_variable upgradeWake_;
    bool stopping_ = false;
    std::thread upgradeTimer_;
};

}  // namespace devserver
