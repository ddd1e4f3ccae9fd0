/*
 * Plays the game's world for a development server: it keeps a JSON snapshot per player and answers
 * RPC methods by reading and changing that snapshot. A call's session is turned into a key, the
 * character's once the session is bound, and the first use of a key copies the seed. Handlers,
 * test controls and the upgrade timer thread share the snapshots under one mutex, and the private
 * helpers expect it to be held already. Changes the client did not ask for, such as a finished
 * building or a level-up, also go out through the push server when one is set.
 */
#include "GameWorld.h"

#include "PushServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace devserver {

using nlohmann::json;

namespace {

// Indexed by cardId % 4 for cards and by (x + y) % 4 for mine finds, so reordering the list
// changes both.
const char* const ELEMENTS[] = {"fire", "earth", "water", "air"};
// The elements of buildings 2 to 5.
const char* const BUILDING_ELEMENTS[] = {"air", "earth", "fire", "water"};

// Missing params, or params that are no object, become an empty object, so handlers can look up
// keys without testing the type first.
json paramsOf(const RpcCall& call) {
    if (!call.request.is_object()) return json::object();
    auto it = call.request.find("params");
    return it != call.request.end() && it->is_object() ? *it : json::object();
}

// A whole number from a number or decimal text; none otherwise.
std::optional<std::int64_t> wholeOf(const json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return std::nullopt;
    const json& v = record[key];
    double d = 0;
    if (v.is_number()) {
        d = v.get<double>();
    } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.empty() || s.size() > 15 || s.find_first_not_of("-0123456789") != std::string::npos) return std::nullopt;
        d = std::stod(s);
    } else {
        return std::nullopt;
    }
    // The bound keeps the cast in range and the number exact, as a double holds whole numbers
    // without loss up to 2^53, about 9e15. 7.0 passes as 7, while 7.5 gives none.
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 1e15) return std::nullopt;
    return static_cast<std::int64_t>(d);
}

// Also ends the recursion in cardData, which builds a card's next level by calling itself with
// level + 1.
constexpr int MAX_CARD_LEVEL = 5;

// Computes a card from its id and level alone, so the same pair gives the same record. Card 7 at
// level 2 has damageBase 1 + 7 % 5 = 3 and hpBase 2 + 7 % 4 = 5, which one level above the first
// raises to damage 4 and hpMax 6.
json cardData(int cardId, int level) {
    const int baseDamage = 1 + cardId % 5, baseHp = 2 + cardId % 4;
    json card = {{"cardId", cardId},
                 {"element", ELEMENTS[cardId % 4]},
                 {"level", level},
                 {"mana", 1 + cardId % 6},
                 {"damageBase", baseDamage},
                 {"hpBase", baseHp},
                 {"damage", baseDamage + level - 1},
                 {"hpMax", baseHp + level - 1},
                 {"xp", 0},
                 {"step", 1},
                 {"stepMax", 1},
                 {"maxInDeck", cardId % 7 == 0 ? 1 : 2}};
    if (auto skills = GameWorld::cardSkillInfos(cardId); !skills.empty()) card["skillInfos"] = skills;
    if (level < MAX_CARD_LEVEL) {
        // Only a card below its highest level has upgrade experience and a price (in its element).
        card["xpMax"] = 40 * level;
        card["upgradeCosts"] = 2 * level;
        json next = cardData(cardId, level + 1);
        // The inner call has attached a preview of its own. Dropping it keeps the record one level
        // deep: a level 2 card carries level 3 under nextLevel, and that one carries no further
        // level.
        next.erase("nextLevel");
        card["nextLevel"] = next;
    }
    return card;
}

// Spell ids are built from the hero's id: hero 2 gets the spells 21, 22 and 23 with mana 2, 4 and
// 6 and dmg 2, 3 and 4.
json heroData(int heroId) {
    json spells = json::array();
    for (int s = 1; s <= 3; ++s)
        spells.push_back({{"spellId", heroId * 10 + s}, {"level", 1}, {"mana", 2 * s}, {"values", {{"dmg", s + 1}}}});
    json unlocks = heroId == 1 ? json::array({{{"id", 14}, {"level", 3}}, {{"id", 15}, {"level", 5}}}) : json::array();
    return {{"heroId", heroId}, {"level", heroId + 1}, {"spells", spells}, {"nextSpellUnlocks", unlocks}};
}

// One level of a building: what it holds and what its next level needs. The palace's values are
// its tax yield and the best booster it opens; a shrine's are its element, the card level it
// allows and its gems (the range of each gem's yield).
json buildingLevel(int id, int level) {
    json values;
    if (id == 1) {
        values = {{"taxes", 50 * level}, {"highestAvailableBooster", std::min(level, 3)}};
    } else {
        json gems = json::object();
        // The spread grows with the gem and not with the level: gem 2 yields 6 to 10 at level 3
        // and 8 to 12 at level 4.
        for (int gem = 1; gem <= 3; ++gem) gems[std::to_string(gem)] = {{"min", gem * level}, {"max", gem * level + 2 * gem}};
        // The shrines start at id 2, hence the shift by two; an id outside 2 to 5 would read past
        // the array.
        values = {{"element", BUILDING_ELEMENTS[id - 2]}, {"maxCardLevel", std::min(level + 1, 5)}, {"gems", gems}};
    }
    // Duration and costs are those of reaching this level, so level 1 is free and immediate, while
    // level 4 takes 180 seconds and 600 gold.
    return {{"level", level},
            {"values", values},
            {"duration", 60 * (level - 1)},
            {"costs", {{"gold", 200 * (level - 1)}}},
            {"required", {{"mainBuildingLevel", id == 1 ? 0 : level - 1}, {"characterLevel", id == 1 ? 2 * (level - 1) : 0}}}};
}

json buildingRecord(int id, int level) {
    json record = {{"current", buildingLevel(id, level)}};
    // At the highest level there is no "next" entry, and its absence is what Buildings.upgrade
    // takes as the sign that no upgrade is left.
    if (level < GameWorld::MAX_BUILDING_LEVEL) record["next"] = buildingLevel(id, level + 1);
    return record;
}

// The mine: every field covered except a dug-out shaft in the middle row; some covered fields
// hold finds (quality above 0).
json mineMap() {
    json map = json::array();
    // Rows outside and columns inside: fieldAt computes its index as y * MINE_SIZE + x and depends
    // on this order.
    for (int y = 0; y < GameWorld::MINE_SIZE; ++y)
        for (int x = 0; x < GameWorld::MINE_SIZE; ++x) {
            const bool shaft = y == GameWorld::MINE_SHAFT_ROW && x >= 13 && x <= 17;
            // The finds follow a fixed pattern, so the map is the same in each run. Field (4, 9)
            // gives 28 + 27 = 55, a multiple of 11, and so holds a find of quality 1 + 13 % 3 = 2.
            const bool find = !shaft && (x * 7 + y * 3) % 11 == 0;
            // Field type -1 means covered and 0 dug out. Digging can start only in the five fields
            // of the row after the shaft; others are opened by mineInteract.
            map.push_back({{"x", x},
                           {"y", y},
                           {"fieldtype", shaft ? 0 : -1},
                           {"quality", find ? 1 + (x + y) % 3 : 0},
                           {"mineable", y == GameWorld::MINE_SHAFT_ROW + 1 && x >= 13 && x <= 17}});
        }
    return map;
}

// Battles up to finishedBattle count as completed, so battleSet(1, "easy", 2) leaves battles 3 and
// 4 open. Its battle 1 has npc 111 at level 2 and lists 70 gold and 25 xp.
json battleSet(int id, const char* finishedDifficulty, int finishedBattle) {
    json battles = json::object();
    for (int b = 1; b <= 4; ++b)
        battles[std::to_string(b)] = {{"easy",
                                       {{"completed", b <= finishedBattle},
                                        {"npc", {{"id", 100 + id * 10 + b}, {"level", id + b}}},
                                        // A battle won before pays less.
                                        {"rewards", {{"gold", 40 + 20 * id + 10 * b}, {"xp", 15 + 5 * id + 5 * b}, {"reduced", b <= finishedBattle}}}}}};
    return {{"id", id}, {"finishedDifficulty", finishedDifficulty}, {"finishedBattle", finishedBattle}, {"battles", battles}};
}

// Both coordinates must lie in 0 to MINE_SIZE - 1. An index past the end would not fail but grow
// the array with nulls, so callers check the range first.
json& fieldAt(json& snapshot, std::int64_t x, std::int64_t y) {
    return snapshot["mine"]["map"][static_cast<std::size_t>(y * GameWorld::MINE_SIZE + x)];
}

// A kind that is absent or holds no number counts as 0, so a purse that never held a currency
// works like an empty one.
double amount(const json& resources, const char* kind) {
    auto it = resources.find(kind);
    return it != resources.end() && it->is_number() ? it->get<double>() : 0;
}

// The pointer leads into the snapshot's own array, so changes through it are stored, but adding a
// card to the array can invalidate it. Null means the card is not owned.
json* ownedCard(json& snapshot, std::int64_t cardId) {
    for (auto& c : snapshot["cards"]["cards"])
        if (c.value("cardId", json()) == json(cardId)) return &c;
    return nullptr;
}

// Copies the purse as it stands now, so it has to be called after the payment or reward was
// booked.
RpcReply resourcesAnswer(json& snapshot, json extra = json::object()) {
    extra["resources"] = snapshot["resources"]["resources"];
    return RpcReply::success(extra);
}

// The steady clock does not jump when the system time is set, so a running upgrade keeps its
// length. The values can only be compared with others from this function, not with a calendar
// time.
std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The running upgrade ends when its time has passed: the building takes its next level. The end
// time is kept beside the city record, under a key the client does not read.
void settleUpgrade(json& s) {
    auto& progress = s["buildings"]["progress"];
    if (!progress.is_object() || !progress.contains("id")) return;
    // A progress record without an end time reads as end 0, which has long passed, so the upgrade
    // is completed at once.
    const std::int64_t endsAt = s.value("devserverUpgradeEndsAt", std::int64_t{0});
    const std::int64_t left = endsAt - nowMs();
    if (left > 0) {
        // Rounds up to whole seconds, so a running upgrade is not shown with 0 left: 1 ms becomes
        // 1 and 1500 ms become 2.
        progress["duration"] = (left + 999) / 1000;
        return;
    }
    const int id = progress.value("id", 0);
    const std::string key = std::to_string(id);
    auto& info = s["buildings"]["info"];
    if (info.contains(key)) info[key] = buildingRecord(id, info[key]["current"].value("level", 1) + 1);
    // Both marks go together: a progress record without an id lets the next upgrade start, and
    // without an end time the timer skips this snapshot.
    progress = json::object();
    s.erase("devserverUpgradeEndsAt");
}

}  // namespace

json GameWorld::seedSnapshot() {
    json cards = json::array();
    // Levels run from 1 to 4, so none of these cards starts at the highest level and each can
    // still be upgraded. Card 3 begins at level 4 and card 4 at level 1.
    for (int id = 1; id <= 40; ++id) cards.push_back(cardData(id, 1 + id % 4));
    json heroes = json::array();
    for (int id = 1; id <= 3; ++id) heroes.push_back(heroData(id));
    json info = json::object();
    // The palace starts at level 3, the shrines 2 and 4 at level 3 and the shrines 3 and 5 at
    // level 4.
    for (int id = 1; id <= 5; ++id) info[std::to_string(id)] = buildingRecord(id, id == 1 ? 3 : 3 + id % 2);
    // Three stages of progress side by side: a set finished on hard, one half done with battles 1
    // and 2 won, and one not begun.
    json battlesets = json::array({battleSet(0, "hard", 4), battleSet(1, "easy", 2), battleSet(2, "none", 0)});
    json achievements = json::object();
    // The first step is completed in these three, but for id 2 its reward is still unfetched, so
    // Achievements.fetch has something to pay.
    for (int id = 1; id <= 3; ++id)
        achievements[std::to_string(id)] = {
            {"category", 1},
            {"subcategory", id},
            {"position", id},
            {"objectiveCounterCurrent", 3 * id},
            {"steps",
             {{"1", {{"objectiveCounter", 2}, {"completed", true}, {"fetched", id != 2}, {"reward", {{"gold", 100}}}}},
              {"2", {{"objectiveCounter", 10}, {"completed", false}, {"fetched", false}, {"reward", {{"premium", 5}}}}}}}};
    // The overview's lists: subcategory 0 of the categories with a button.
    auto step = [](double target, bool completed, bool fetched, json reward) {
        return json{{"objectiveCounter", target}, {"completed", completed}, {"fetched", fetched}, {"reward", std::move(reward)}};
    };
    auto overview = [&](int id, int category, int position, double counter, json steps) {
        achievements[std::to_string(id)] = {{"category", category}, {"subcategory", 0}, {"position", position},
                                            {"objectiveCounterCurrent", counter}, {"steps", std::move(steps)}};
    };
    // The counter 12 has passed step 1 at 5 but not step 2 at 20, and the 250 gold of step 1 are
    // still to be fetched. Positions differ from the id order: achievement 5 stands before this
    // one.
    overview(4, 1, 2, 12, {{"1", step(5, true, false, {{"gold", 250}})}, {"2", step(20, false, false, {{"premium", 10}})}});
    overview(5, 1, 1, 1, {{"1", step(1, true, true, {{"gold", 50}})}, {"2", step(3, false, false, {{"gold", 1500}})}});
    // The counter 40 leaves step 2 completed and unfetched, and the open step 3 shows the case of
    // an empty reward.
    overview(6, 1, 3, 40,
             {{"1", step(10, true, true, {{"premium", 5}})}, {"2", step(25, true, false, {{"gold", 1000}})},
              {"3", step(50, false, false, json::object())}});
    overview(7, 2, 1, 3, {{"1", step(10, false, false, {{"gold", 200}})}});
    // Its single step is completed and fetched, so no step is ongoing here.
    overview(8, 4, 1, 5, {{"1", step(5, true, true, {{"premium", 20}})}});
    overview(9, 5, 1, 0, {{"1", step(1, false, false, {{"gold", 100}})}});
    // The top-level keys are the names by which the read methods in install pick their part, so a
    // renamed key breaks its reader. Empty records are written as json::object(), since empty
    // braces would become null.
    return {
        {"config",
         {{"server", {{"version", "dev-1"}}},
          {"settings", {{"pushNotifications", {{"1", 1}, {"2", 1}, {"3", 0}}}, {"audio", {{"1", 80}, {"2", 60}, {"3", 100}}}}}}},
        // A player past the tutorial: named, and every tutorial sequence of the city done.
        {"checkpoints",
         {{"checkpoints",
           {{"1", json::array({1})}, {"3", json::array({1})}, {"4", json::array({1})}, {"5", json::array({1})},
            {"6", json::array({1, 2, 3, 4})}, {"8", json::array({1})}, {"9", json::array({1})}, {"10", json::array({1})},
            {"11", json::array({1})}, {"13", json::array({1, 2})}}}}},
        {"character",
         {{"characterId", 5000},
          {"characterName", "Mira"},
          {"state", {{"type", 0}, {"data", json::object()}}},
          {"league", 2},
          {"rating", 1250},
          {"legendHp", 30},
          {"orbs", {{"current", 2}, {"nextLevel", 8}}},
          {"maxCardLevel", 5},
          {"levelCurrent", 6},
          {"xpCurrent", 80},
          {"xpNeeded", 200}}},
        {"resources", {{"resources", {{"gold", 2500}, {"premium", 40}, {"earth", 12}, {"fire", 9}, {"water", 7}, {"air", 3}}}}},
        {"cards", {{"cards", cards}}},
        {"heroes", {{"heroes", heroes}}},
        {"decks",
         {{"decks", json::array({{{"deckId", 21}, {"deckName", "Fire"}, {"heroId", 1}, {"cards", {1, 5, 9, 13}}},
                                 {{"deckId", 22}, {"deckName", "Tide"}, {"heroId", 2}, {"cards", {3, 7, 11}}}})},
          {"selectedDecks", {{"PvE", 21}, {"PvP", 22}}},
          {"deckLimit", 5}}},
        {"buildings", {{"info", info}, {"progress", json::object()}}},
        {"mine", {{"map", mineMap()}, {"actionPoints", {{"current", 5}, {"next", 90}}}}},
        {"palace", {{"info", {{"goldCurrent", 120}, {"goldMax", 500}, {"goldRate", 10}}}}},
        {"campaign", {{"battlesets", battlesets}, {"battlesetAmount", 3}}},
        {"achievements", {{"achievements", achievements}}},
        {"shop",
         {{"booster", {{"11", {{"boosterId", 1}, {"costs", {{"gold", 300}}}, {"cardLevelMin", 1}, {"cardLevelMax", 3}}},
                       {"12", {{"boosterId", 2}, {"costs", {{"gold", 900}}}, {"cardLevelMin", 2}, {"cardLevelMax", 5}}}}},
          {"premiumBooster", {{"11", {{"costs", {{"premium", 10}}}}}, {"12", {{"costs", {{"premium", 25}}}}}}},
          {"premium", json::array({{{"id", 1}, {"price", ""}, {"amount", 60}, {"premiumId", "com.tamberlyn.orvantis.60premium"}},
                                   {{"id", 2}, {"price", ""}, {"amount", 300}, {"premiumId", "com.tamberlyn.orvantis.300premium"}}})}}},
        {"serverEvents", {{"events", json::array({{{"type", "pvpHappyHour"}, {"prependTimeLeft", 0}, {"timeLeft", 3600}, {"appendTimeLeft", 0}}})}}},
    };
}

// The skills depend on the last digit of the card id: 7 gives the long list, 3 gives charge, other
// digits give none of their own. Carried skills are put behind these.
json GameWorld::cardSkillInfos(int cardId, const std::vector<std::string>& carried) {
    std::vector<std::string> skills;
    if (cardId % 10 == 7) skills = {"charge", "armorPiercing", "stunImmunity", "healResistPoison", "noAttack", "doubleAttack", "thorns"};
    else if (cardId % 10 == 3) skills = {"charge"};
    // A skill the card has already is not listed twice, and the order stays: card 3 with charge
    // and thorns carried gives charge, then thorns.
    for (const auto& s : carried)
        if (std::find(skills.begin(), skills.end(), s) == skills.end()) skills.push_back(s);
    return skills;
}

json GameWorld::newPlayerSnapshot() {
    // Starts from the full seed and replaces what a beginner lacks. Parts not named below, such as
    // the mine, the shop and the achievements, stay as seeded, so a new area added to the seed
    // shows up here too.
    json s = seedSnapshot();
    s["checkpoints"]["checkpoints"] = json::object();
    // Only the tutorial set is there at first; recordTutorialWin adds set 1 when battle 4 is won.
    s["campaign"]["battlesets"] = json::array({battleSet(0, "none", 0)});
    auto& c = s["character"];
    c["levelCurrent"] = 1;
    c["xpCurrent"] = 0;
    c["xpNeeded"] = 100;
    c["rating"] = 1000;
    c["league"] = 1;
    c["orbs"] = {{"current", 0}, {"nextLevel", 8}};
    c["maxCardLevel"] = 1;
    // Gold for the booster the tutorial buys and a little of each element (the card upgrade
    // tutorial's card costs water), no premium.
    s["resources"]["resources"] = {{"gold", 500}, {"premium", 0}, {"earth", 5}, {"fire", 5}, {"water", 10}, {"air", 5}};
    // A starter collection at level 1 with the card the card upgrade tutorial offers.
    json cards = json::array();
    for (int id = 1; id <= 12; ++id) cards.push_back(cardData(id, 1));
    // 78 % 4 = 2 makes this a water card, and its upgrade from level 1 costs 2 of the 10 water
    // given above.
    cards.push_back(cardData(78, 1));
    s["cards"]["cards"] = cards;
    s["heroes"]["heroes"] = json::array({heroData(1), heroData(2)});
    s["decks"]["decks"] = json::array({{{"deckId", 21}, {"deckName", "Fire"}, {"heroId", 1}, {"cards", {1, 2, 3, 4, 5, 6}}}});
    // The seed's second deck is gone, so both modes have to name deck 21; the old choice for PvP
    // would point at a deck that no longer exists.
    s["decks"]["selectedDecks"] = {{"PvE", 21}, {"PvP", 21}};
    // building is a reference into the snapshot, so the assignment replaces the stored record. The
    // keys are the building ids as text.
    for (auto& [id, building] : s["buildings"]["info"].items()) building = buildingRecord(std::stoi(id), 1);
    return s;
}

GameWorld::GameWorld() : seed_(seedSnapshot()) {
    // Started in the body, when the members have been constructed, because the thread takes the
    // mutex and reads the snapshots right away.
    upgradeTimer_ = std::thread([this] { runUpgradeTimer(); });
}

GameWorld::~GameWorld() {
    {
        // The flag is set under the mutex so that the timer cannot test it, find it unset and then
        // begin to wait after the wake-up has already gone by.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    upgradeWake_.notify_all();
    // The thread uses the snapshots, the mutex and the condition, so it has to end before these
    // members are destroyed.
    upgradeTimer_.join();
}

// Names the snapshot a session works on. An unbound session is its own key, so it can play without
// a character.
std::string GameWorld::keyOf(const std::string& session) const {
    auto it = characterOf_.find(session);
    return it == characterOf_.end() ? session : it->second;
}

// The way back from a snapshot key to the session that pushes go to, which is the one bound last.
// A key without an entry is returned unchanged, which suits unbound sessions.
std::string GameWorld::sessionOfKey(const std::string& key) const {
    auto it = latestSession_.find(key);
    return it == latestSession_.end() ? key : it->second;
}

// The mutex must be held by the caller, both for the lookup and for as long as the reference is
// used. An unknown key gets its own copy of the seed, so later changes to the seed alone do not
// reach it.
json& GameWorld::snapshotFor(const std::string& session) {
    const std::string key = keyOf(session);
    auto it = snapshots_.find(key);
    if (it == snapshots_.end()) it = snapshots_.emplace(key, seed_).first;
    return it->second;
}

// Unlike snapshotFor this creates nothing: a session without a snapshot is answered with a copy of
// the seed and stays unknown.
json GameWorld::snapshotOf(const std::string& session) const {
    std::lock_guard lock(mutex_);
    auto it = snapshots_.find(keyOf(session));
    return it == snapshots_.end() ? seed_ : it->second;
}

void GameWorld::setSeed(json seed) {
    std::lock_guard lock(mutex_);
    // Read before the old seed is overwritten. The push address belongs to the running server and
    // not to the world's content, so it is carried over into the new seed. Snapshots that exist
    // already are not touched.
    const json push = seed_["config"].value("push", json());
    seed_ = std::move(seed);
    if (!push.is_null()) seed_["config"]["push"] = push;
}

void GameWorld::bindSession(const std::string& session, const json& characterId) {
    if (session.empty() || characterId.is_null()) return;
    std::lock_guard lock(mutex_);
    // The prefix sets character keys apart from plain session keys, and forgetSessionsBut and
    // sessionNamed test for it. Since dump is used, the number 5000 and the text "5000" make
    // different keys.
    const std::string key = "character " + characterId.dump();
    // Must come before snapshotFor, which resolves the session through this map. A second session
    // of the same character thus finds the existing snapshot and its progress.
    characterOf_[session] = key;
    latestSession_[key] = session;
    auto& s = snapshotFor(session);
    if (characterId.is_number()) s["character"]["characterId"] = characterId;
}

void GameWorld::renameCharacter(const json& characterId, const std::string& name) {
    std::lock_guard lock(mutex_);
    // The key has to be spelled just as in bindSession. A character that was never bound has no
    // snapshot, and the call then changes nothing.
    auto it = snapshots_.find("character " + characterId.dump());
    if (it != snapshots_.end()) it->second["character"]["characterName"] = name;
}

// Answers the number of session bindings dropped plus the number of snapshots dropped. Entries
// removed from latestSession_ are not counted.
std::size_t GameWorld::forgetSessionsBut(const std::string& keep) {
    std::lock_guard lock(mutex_);
    std::size_t forgotten = std::erase_if(characterOf_, [&](const auto& entry) { return entry.first != keep; });
    std::erase_if(latestSession_, [&](const auto& entry) { return entry.second != keep; });
    // Character snapshots stay even when their session goes, so a later bindSession picks up the
    // progress again. Only snapshots of unbound sessions other than the kept one are removed.
    forgotten += std::erase_if(snapshots_, [&](const auto& entry) {
        return entry.first != keep && !entry.first.starts_with("character ");
    });
    return forgotten;
}

// Runs change with the mutex held and creates the snapshot first if the session has none, so
// change can rely on a complete record.
void GameWorld::editSession(const std::string& session, const std::function<void(json& snapshot)>& change) {
    std::lock_guard lock(mutex_);
    change(snapshotFor(session));
}

double GameWorld::addGold(const std::string& session, double added) { return addToPurse(session, "gold", added); }
double GameWorld::addPremium(const std::string& session, double added) { return addToPurse(session, "premium", added); }

// Answers the amount after the change. With added 0 the balance stays and is merely reported, and
// a kind not yet in the purse starts from 0. addPremium has the signature that
// GameServices::setPurse takes.
double GameWorld::addToPurse(const std::string& session, const char* kind, double added) {
    double total = 0;
    editSession(session, [&](json& s) {
        auto& purse = s["resources"]["resources"];
        total = amount(purse, kind) + added;
        purse[kind] = total;
    });
    return total;
}

json GameWorld::recordTutorialWin(const std::string& session, int battleId) {
    json changed = json::array();
    // Answers the battlesets that changed, so a battle outside 1 to 4 gives an empty list and
    // leaves the snapshot alone.
    if (battleId < 1 || battleId > 4) return changed;
    editSession(session, [&](json& s) {
        auto& sets = s["campaign"]["battlesets"];
        if (!sets.is_array()) sets = json::array();
        bool hasSet1 = false;
        for (auto& set : sets) {
            // Noted before the skip below, because the loop passes over set 1 otherwise and the
            // later step needs to know whether it exists.
            hasSet1 |= set.value("id", -1) == 1;
            if (set.value("id", -1) != 0) continue;
            // Winning an earlier battle again must not take progress back: with 3 finished, a win
            // of battle 1 leaves 3.
            set["finishedBattle"] = std::max(set.value("finishedBattle", 0), battleId);
            auto& battle = set["battles"][std::to_string(battleId)];
            if (battle.contains("easy")) battle["easy"]["completed"] = true;
            changed.push_back(set);
        }
        // The last tutorial battle opens set 1, once only. It is appended after the loop because
        // growing the array would invalidate the loop's iterators.
        if (battleId == 4 && !hasSet1) {
            sets.push_back(battleSet(1, "none", 0));
            changed.push_back(sets.back());
        }
        // Group 2 of the checkpoints collects the ids of the won battles. The entry may be missing
        // or null at first, and an id is stored only once.
        auto& reached = s["checkpoints"]["checkpoints"]["2"];
        if (!reached.is_array()) reached = json::array();
        if (std::find(reached.begin(), reached.end(), json(battleId)) == reached.end()) reached.push_back(battleId);
        // Takes the character out of the fight state that Pve.startFightTutorial set.
        s["character"]["state"] = {{"type", 0}, {"data", json::object()}};
    });
    return changed;
}

// Changing the seed as well lets sessions that appear later start with the same change. The
// function is called once for the seed and once per snapshot, so it must not use up what it
// captures.
void GameWorld::edit(const std::function<void(json& snapshot)>& change) {
    std::lock_guard lock(mutex_);
    change(seed_);
    for (auto& [session, snapshot] : snapshots_) change(snapshot);
}

void GameWorld::setCombatSocket(const std::string& url, int port) {
    std::lock_guard lock(mutex_);
    // Looked up when a fight starts, so a new address holds for later fights, while the state of a
    // fight already begun keeps the old one.
    combatSocket_ = {{"url", url}, {"port", port}};
}

void GameWorld::setPushServer(PushServer* push) {
    std::lock_guard lock(mutex_);
    // Only the pointer is kept, and later pushes go through it, so the server has to live until it
    // is replaced here or unset with null.
    push_ = push;
    const json address = push ? json{{"url", push->url()}, {"port", push->port()}} : json();
    auto apply = [&](json& snapshot) {
        // The address is part of the config that Init.get answers. Without a push server the key
        // is removed rather than set to null.
        if (push) snapshot["config"]["push"] = address;
        else snapshot["config"].erase("push");
    };
    apply(seed_);
    for (auto& [session, snapshot] : snapshots_) apply(snapshot);
}

// Accepts a session or a snapshot key, since the loops over the snapshots only have the key. The
// caller holds the mutex, and without a push server the event is dropped.
void GameWorld::pushTo(const std::string& session, const std::string& event, const json& payload) {
    if (push_) push_->pushTo(sessionOfKey(session), event, payload);
}

std::string GameWorld::sessionNamed(const std::string& characterName) const {
    std::lock_guard lock(mutex_);
    for (const auto& [key, s] : snapshots_) {
        // An empty name matches nobody; otherwise a snapshot without a name would be found by it.
        if (characterName.empty() || s["character"].value("characterName", "") != characterName) continue;
        if (!key.starts_with("character ")) return key;
        // A character whose sessions were forgotten has no entry here, and the search goes on with
        // the next snapshot.
        if (latestSession_.count(key)) return latestSession_.at(key);
    }
    return "";
}

void GameWorld::endUpgrade(const std::string& session, json& s) {
    auto& progress = s["buildings"]["progress"];
    if (!progress.is_object() || !progress.contains("id")) return;
    // The id is taken first, because settleUpgrade empties the progress record and the push still
    // needs it to name the building.
    const std::string id = std::to_string(progress.value("id", 0));
    // End time 0 lies in the past, so settleUpgrade finishes the building now, however much time
    // was left.
    s["devserverUpgradeEndsAt"] = 0;
    settleUpgrade(s);
    pushTo(session, "buildingsUpgrade", {{"info", s["buildings"]["info"][id]}});
}

void GameWorld::finishBuildingUpgrades() {
    std::lock_guard lock(mutex_);
    for (auto& [session, s] : snapshots_) endUpgrade(session, s);
}

// Only upgrades started through "Buildings.upgrade" carry an end time; a progress record a test
// wrote into a snapshot is left to the reads, as before.
void GameWorld::runUpgradeTimer() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Worked out afresh in each round from the snapshots, so an upgrade started or finished
        // meanwhile needs no bookkeeping, and a wake-up without cause only costs another pass.
        std::optional<std::int64_t> nextEnd;
        const std::int64_t now = nowMs();
        for (auto& [session, s] : snapshots_) {
            const auto endsAt = s.find("devserverUpgradeEndsAt");
            if (endsAt == s.end() || !endsAt->is_number_integer()) continue;
            const std::int64_t at = endsAt->get<std::int64_t>();
            if (at <= now) endUpgrade(session, s);
            else nextEnd = std::min(nextEnd.value_or(at), at);
        }
        // Waiting releases the mutex, so calls are served meanwhile. With ends 500 ms and 60000 ms
        // away it sleeps 500 ms; with no upgrade running it sleeps until Buildings.upgrade or the
        // destructor wakes it.
        if (nextEnd) upgradeWake_.wait_for(lock, std::chrono::milliseconds(*nextEnd - now));
        else upgradeWake_.wait(lock);
    }
}

void GameWorld::setTaxes(double goldCurrent, double goldMax, double goldRate) {
    std::lock_guard lock(mutex_);
    const json info = {{"goldCurrent", goldCurrent}, {"goldMax", goldMax}, {"goldRate", goldRate}};
    // The seed gets the values too, so a session that starts later sees the same taxes as those
    // notified below.
    seed_["palace"]["info"] = info;
    for (auto& [session, s] : snapshots_) {
        s["palace"]["info"] = info;
        pushTo(session, "taxesUpdate", info);
    }
}

void GameWorld::grantXp(double xp) {
    std::lock_guard lock(mutex_);
    // Only existing snapshots gain experience; the seed keeps its level for later sessions.
    for (auto& [session, s] : snapshots_) {
        auto& c = s["character"];
        double current = c.value("xpCurrent", 0.0) + xp, needed = c.value("xpNeeded", 1.0);
        int level = c.value("levelCurrent", 1), reached = 0;
        // One grant can pass several levels. From level 6 with 80 of 200 xp, a grant of 350 makes
        // 430, which gives two levels and leaves 30 at level 8. Testing needed > 0 prevents an
        // endless loop, since subtracting 0 would never end it.
        while (needed > 0 && current >= needed) {
            current -= needed;
            ++level;
            ++reached;
        }
        c["xpCurrent"] = current;
        // The experience is stored already, but without a new level there is no gold and no push.
        if (reached == 0) continue;
        c["levelCurrent"] = level;
        c["maxCardLevel"] = c.value("maxCardLevel", 1) + reached;
        auto& purse = s["resources"]["resources"];
        purse["gold"] = amount(purse, "gold") + LEVEL_UP_GOLD * reached;
        // newLevel is the level now held, while the rewards, maxCardLevel among them, are the gain
        // over all levels passed by this grant.
        pushTo(session, "levelUp",
               {{"newLevel", level}, {"rewards", {{"gold", LEVEL_UP_GOLD * reached}, {"premium", 0}, {"maxCardLevel", reached}}}});
    }
}

void GameWorld::setAchievementCounter(std::int64_t achievementId, double counter) {
    std::lock_guard lock(mutex_);
    const std::string key = std::to_string(achievementId);
    for (auto& [session, s] : snapshots_) {
        auto& achievements = s["achievements"]["achievements"];
        // Tested first because the lookup by operator[] would otherwise insert a null record for
        // an unknown id.
        if (!achievements.contains(key)) continue;
        auto& a = achievements[key];
        a["objectiveCounterCurrent"] = counter;
        bool completed = false;
        // The keys are visited in text order, which is the number order for steps 1 to 9. At most
        // one step completes in a call, however high the counter is: achievement 4 at 25 skips the
        // finished step 1 and completes step 2, which needs 20.
        for (auto& [stepId, step] : a["steps"].items()) {
            if (step.value("completed", false)) continue;
            // The ongoing step is the first open one; it completes when the counter reaches it.
            if (counter >= step.value("objectiveCounter", 0.0)) {
                step["completed"] = true;
                completed = true;
            }
            break;
        }
        // Sent also when no step was completed, so that the client can show the new counter.
        pushTo(session, "achievementUpdate", {{"achievementId", achievementId}, {"completed", completed}, {"objectiveCounter", counter}});
    }
}

void GameWorld::startServerEvent(const std::string& type, double prependTimeLeft, double timeLeft, double appendTimeLeft) {
    std::lock_guard lock(mutex_);
    const json event = {{"type", type}, {"prependTimeLeft", prependTimeLeft}, {"timeLeft", timeLeft}, {"appendTimeLeft", appendTimeLeft}};
    // Stored in the seed as well, so sessions that begin later list the event too. The push goes
    // out once through pushAll instead of once for each snapshot.
    seed_["serverEvents"]["events"].push_back(event);
    for (auto& [session, s] : snapshots_) s["serverEvents"]["events"].push_back(event);
    if (push_) push_->pushAll("serverEvent", event);
}

void GameWorld::setCharacterState(int type, json data) {
    // data is copied and not moved, because edit runs this function for the seed and then again
    // for the snapshots.
    edit([&](json& snapshot) { snapshot["character"]["state"] = {{"type", type}, {"data", data}}; });
}

// Wraps a handler with what the methods share: finding the session's snapshot and holding the
// mutex until the answer is built. The stored function captures this, so the method table must not
// be called after the world is gone.
void GameWorld::add(std::map<std::string, RpcMethod>& methods, const std::string& name, Handler handler) {
    methods[name] = [this, handler = std::move(handler)](const RpcCall& call) {
        // A request without a session works on the snapshot kept under the empty key.
        const std::string session = call.request.is_object() ? call.request.value("session", "") : "";
        std::lock_guard lock(mutex_);
        return handler(snapshotFor(session), paramsOf(call));
    };
}

void GameWorld::install(std::map<std::string, RpcMethod>& methods) {
    add(methods, "Init.get", [](json& s, const json&) {
        settleUpgrade(s);
        // The end time is removed from a copy, because the timer and settleUpgrade still need it
        // in the stored record.
        json snapshot = s;
        snapshot.erase("devserverUpgradeEndsAt");
        return RpcReply::success(snapshot);
    });
    add(methods, "Buildings.get", [](json& s, const json&) {
        // A read brings the remaining seconds up to date and completes a building whose time is
        // over, even if the timer has not run yet.
        settleUpgrade(s);
        return RpcReply::success(s["buildings"]);
    });
    // The area reads, each the same record as its part of the snapshot.
    for (const auto& [method, part] : std::vector<std::pair<std::string, std::string>>{
             {"Character.get", "character"}, {"Resources.get", "resources"},
             {"Heroes.get", "heroes"}, {"Mine.get", "mine"}, {"Palace.get", "palace"}, {"ServerEvents.get", "serverEvents"},
             {"Decks.get", "decks"}})
        add(methods, method, [part = part](json& s, const json&) { return RpcReply::success(s[part]); });
    add(methods, "Mine.getActionPoints", [](json& s, const json&) {
        return RpcReply::success({{"actionPoints", s["mine"]["actionPoints"]}});
    });

    add(methods, "Pvp.cancelWaiting", [](json& s, const json&) {
        // Only the waiting state 1 is reset, so a call that arrives when a fight is already on
        // (state 2) does not end it. The answer is a success in either case.
        if (s["character"]["state"].value("type", 0) == 1) s["character"]["state"] = {{"type", 0}, {"data", json::object()}};
        return RpcReply::success(json::object());
    });

    // The combat socket of a fight start; the address the devserver's combat server listens on is
    // the caller's business (setCombatSocket).
    add(methods, "Pve.startFightTutorial", [this](json& s, const json& p) {
        auto battleId = wholeOf(p, "battleId");
        if (!battleId || *battleId < 1 || *battleId > 4) return RpcReply::failure({"battle_not_found"});
        // The socket is kept in the character's state as well as answered, so a client that reads
        // the character again can find its way back into the fight.
        s["character"]["state"] = {{"type", 2}, {"data", {{"socket", combatSocket_}}}};
        return RpcReply::success({{"socket", combatSocket_}});
    });

    add(methods, "Character.setSelectedPveDeck", [](json& s, const json& p) { return selectDeck(s, p, "PvE"); });
    add(methods, "Character.setSelectedPvpDeck", [](json& s, const json& p) { return selectDeck(s, p, "PvP"); });

    // One step, paid in the card's element; the last step of a level raises the level.
    add(methods, "Cards.upgrade", [](json& s, const json& p) {
        auto id = wholeOf(p, "cardId");
        json* card = id ? ownedCard(s, *id) : nullptr;
        // An unreadable id and a card not owned get the same error, and from here on card points
        // into the snapshot.
        if (!card) return RpcReply::failure({"card_not_found"});
        // Has to come before the price: a card at its highest level has no upgradeCosts, which
        // would read as a cost of 0 and let it rise further.
        if (!card->contains("nextLevel")) return RpcReply::failure({"card_max_level"});
        const double cost = card->value("upgradeCosts", 0.0);
        const std::string element = card->value("element", "");
        auto& purse = s["resources"]["resources"];
        // Tested before anything changes, so a refused upgrade leaves both the purse and the card
        // as they were.
        if (amount(purse, element.c_str()) < cost) return RpcReply::failure({"not_enough_resources"});
        purse[element] = amount(purse, element.c_str()) - cost;
        const int step = card->value("step", 1), stepMax = card->value("stepMax", 1);
        if (step < stepMax) {
            (*card)["step"] = step + 1;
            (*card)["xp"] = 0;
        } else {
            // Rebuilding the card sets step to 1 and xp to 0 and brings the values of the new
            // level.
            json next = cardData(static_cast<int>(*id), card->value("level", 1) + 1);
            // cardData writes a stepMax of 1, so the card's own number of steps must be carried
            // over, into the preview of the next level too.
            next["stepMax"] = stepMax;
            if (next.contains("nextLevel")) next["nextLevel"]["stepMax"] = stepMax;
            *card = next;
        }
        return resourcesAnswer(s, {{"cards", json::array({*card})}});
    });

    add(methods, "Buildings.upgrade", [this](json& s, const json& p) {
        auto id = wholeOf(p, "buildingId");
        if (!id || *id < 1 || *id > 5) return RpcReply::failure({"building_not_found"});
        // Done first so that an upgrade whose time has run out does not block the next one; the
        // building's level and the price below are then current as well.
        settleUpgrade(s);
        if (s["buildings"]["progress"].contains("id")) return RpcReply::failure({"upgrade_running"});
        const json& building = s["buildings"]["info"][std::to_string(*id)];
        if (!building.contains("next")) return RpcReply::failure({"max_level"});
        const json& next = building["next"];
        const double cost = amount(next["costs"], "gold");
        auto& purse = s["resources"]["resources"];
        if (amount(purse, "gold") < cost) return RpcReply::failure({"not_enough_resources"});
        // Paid at the start. For a shrine at level 3 that is the price of level 4, 600 gold.
        purse["gold"] = amount(purse, "gold") - cost;
        s["buildings"]["progress"] = {{"id", *id}, {"duration", next.value("duration", 0)}};
        // The duration is in seconds and the clock in milliseconds: 180 seconds to level 4 end
        // 180000 ms from now. Without this entry the timer would pass over the upgrade.
        s["devserverUpgradeEndsAt"] = nowMs() + 1000 * next.value("duration", std::int64_t{0});
        // The timer may be sleeping without limit or until a later end, so it has to look again.
        // It gets the mutex only when this handler has returned.
        upgradeWake_.notify_all();
        return resourcesAnswer(s);
    });

    add(methods, "Campaign.getBattlesetData", [](json& s, const json& p) {
        auto id = wholeOf(p, "battlesetId");
        for (const auto& set : s["campaign"]["battlesets"])
            if (id && set.value("id", -1) == *id) return RpcReply::success(set);
        return RpcReply::failure({"battleset_not_found"});
    });

    add(methods, "Achievements.fetch", [](json& s, const json& p) {
        auto id = wholeOf(p, "achievementId"), step = wholeOf(p, "objectiveStep");
        if (!id || !step) return RpcReply::failure({"invalid_params"});
        auto& achievements = s["achievements"]["achievements"];
        const std::string a = std::to_string(*id), st = std::to_string(*step);
        // contains is asked before the lookup with operator[], which would add empty entries to
        // the snapshot for unknown ids.
        if (!achievements.contains(a) || !achievements[a]["steps"].contains(st)) return RpcReply::failure({"achievement_not_found"});
        json& record = achievements[a]["steps"][st];
        // Only a completed step not yet fetched is paid, and marking it right after keeps a
        // repeated call from paying twice.
        if (!record.value("completed", false) || record.value("fetched", false)) return RpcReply::failure({"not_fetchable"});
        record["fetched"] = true;
        auto& purse = s["resources"]["resources"];
        // Number values are added under their own kind, so an empty reward pays nothing. Step 1 of
        // achievement 4 turns the seeded 2500 gold into 2750.
        for (const auto& [kind, value] : record["reward"].items())
            if (value.is_number()) purse[kind] = amount(purse, kind.c_str()) + value.get<double>();
        return resourcesAnswer(s);
    });

    // The tutorial's checkpoints and step tracking.
    add(methods, "Checkpoints.add", [](json& s, const json& p) {
        auto group = wholeOf(p, "group"), id = wholeOf(p, "id");
        if (!group || *group < 1 || *group > 14 || !id || *id < 1) return RpcReply::failure({"invalid_params"});
        auto& reached = s["checkpoints"]["checkpoints"][std::to_string(*group)];
        // A group reached for the first time was just created as null and needs to be an array
        // before ids are added.
        if (!reached.is_array()) reached = json::array();
        // Reporting the same checkpoint again succeeds without storing it twice.
        if (std::find(reached.begin(), reached.end(), json(*id)) == reached.end()) reached.push_back(*id);
        return RpcReply::success(json::object());
    });
    add(methods, "Tutorial.trackStep", [](json&, const json& p) {
        const bool lengths = p.contains("stepLength") && p["stepLength"].is_number() && p.contains("subStepLength") &&
                             p["subStepLength"].is_number();
        // The step is checked for its form only; nothing is stored, so the snapshot is unused
        // here.
        if (!wholeOf(p, "subStep") || !lengths) return RpcReply::failure({"invalid_params"});
        return RpcReply::success(json::object());
    });
    add(methods, "Tracking.trackTutorialCombat", [](json&, const json&) { return RpcReply::success(json::object()); });

    // Highscore.get {league}: the ranking of the league, the character on rank 4 ("league_unknown"
    // for another league than the character's own).
    add(methods, "Highscore.get", [](json& s, const json& p) {
        const auto league = wholeOf(p, "league");
        if (!league || *league != s["character"].value("league", 0)) return RpcReply::failure({"league_unknown"});
        constexpr int OWN_RANK = 4;
        json rows = json::array();
        // The rating follows from the rank, in the character's row too, which keeps the list
        // falling: 1950 on rank 1, 1800 on rank 4 and 1500 on rank 10.
        for (int rank = 1; rank <= 10; ++rank) {
            const bool own = rank == OWN_RANK;
            rows.push_back({{"rank", rank},
                            {"character_name", own ? s["character"].value("characterName", "") : "Player " + std::to_string(rank)},
                            {"level", own ? s["character"].value("levelCurrent", 1) : 20 - rank},
                            {"rating", 2000 - 50 * rank}});
        }
        return RpcReply::success({{"rows", rows}, {"ownRank", OWN_RANK}});
    });

    add(methods, "Config.set", [](json& s, const json& p) { return configSet(s, p); });

    add(methods, "Mine.interact", [](json& s, const json& p) { return mineInteract(s, p); });

    add(methods, "Shop.buyBooster", [](json& s, const json& p) { return buyBooster(s, p, "gold"); });
    add(methods, "Shop.buyPremiumBooster", [](json& s, const json& p) { return buyBooster(s, p, "premium"); });

    // Shop.buyActionPoints: the action points refilled to 20 for 10 premium.
    add(methods, "Shop.buyActionPoints", [](json& s, const json&) {
        auto& purse = s["resources"]["resources"];
        if (amount(purse, "premium") < ACTION_POINT_PRICE) return RpcReply::failure({"not_enough_resources"});
        purse["premium"] = amount(purse, "premium") - ACTION_POINT_PRICE;
        auto& points = s["mine"]["actionPoints"];
        // Raises the points to the refill and does not add to them; a stock already above
        // ACTION_POINT_REFILL is kept.
        points = {{"current", std::max(points.value("current", 0), ACTION_POINT_REFILL)}, {"next", 0}};
        return resourcesAnswer(s, {{"actionPoints", points}});
    });

    // Registered without add because a handler there receives no session, and the push below needs
    // one. It therefore takes the mutex and finds the snapshot itself.
    methods["Palace.collect"] = [this](const RpcCall& call) {
        const std::string session = call.request.is_object() ? call.request.value("session", "") : "";
        std::lock_guard lock(mutex_);
        json& s = snapshotFor(session);
        auto& info = s["palace"]["info"];
        const double collected = info.value("goldCurrent", 0.0);
        if (collected <= 0) return RpcReply::failure({"nothing_to_collect"});
        // Emptied before the push and the answer, so both report a palace with nothing left; the
        // amount was copied above.
        info["goldCurrent"] = 0;
        auto& purse = s["resources"]["resources"];
        purse["gold"] = amount(purse, "gold") + collected;
        pushTo(session, "taxesUpdate", info);
        return resourcesAnswer(s, {{"info", info}, {"collected", collected}});
    };

    add(methods, "Decks.add", [this](json& s, const json& p) {
        auto& decks = s["decks"]["decks"];
        if (static_cast<int>(decks.size()) >= s["decks"].value("deckLimit", 5)) return RpcReply::failure({"deck_limit_reached"});
        // deckOf checks the deck before an id is taken, so a refused one uses none up. nextDeckId_
        // is shared by the snapshots, which keeps the ids of added decks apart between characters
        // too.
        auto deck = deckOf(s, p);
        if (!deck) return RpcReply::failure({"invalid_deck"});
        (*deck)["deckId"] = nextDeckId_++;
        decks.push_back(*deck);
        return RpcReply::success({{"decks", json::array({*deck})}});
    });
    add(methods, "Decks.change", [](json& s, const json& p) {
        auto id = wholeOf(p, "deckId");
        // The new deck comes without an id. It gets the old one before it replaces the whole
        // record, so a selection of this deck in selectedDecks stays valid.
        auto deck = deckOf(s, p);
        if (!deck) return RpcReply::failure({"invalid_deck"});
        for (auto& d : s["decks"]["decks"])
            if (id && d.value("deckId", json()) == json(*id)) {
                (*deck)["deckId"] = *id;
                d = *deck;
                return RpcReply::success({{"decks", json::array({*deck})}});
            }
        return RpcReply::failure({"deck_not_found"});
    });
    add(methods, "Decks.delete", [](json& s, const json& p) {
        auto id = wholeOf(p, "deckId");
        auto& decks = s["decks"]["decks"];
        for (auto it = decks.begin(); it != decks.end(); ++it)
            if (id && it->value("deckId", json()) == json(*id)) {
                // Erasing invalidates the iterators of the loop, which is why the handler returns
                // from inside it.
                decks.erase(it);
                // A mode that had this deck selected is set to null, so it does not go on naming a
                // deck that is gone.
                for (auto& [mode, selected] : s["decks"]["selectedDecks"].items())
                    if (selected == json(*id)) selected = nullptr;
                return RpcReply::success(json::object());
            }
        return RpcReply::failure({"deck_not_found"});
    });
}

// mode is the key in selectedDecks, "PvE" or "PvP". Only a deck in the character's list can be
// chosen, and a bad id ends in the same error as an unknown one.
RpcReply GameWorld::selectDeck(json& s, const json& p, const char* mode) {
    auto id = wholeOf(p, "deckId");
    for (const auto& d : s["decks"]["decks"])
        if (id && d.value("deckId", json()) == json(*id)) {
            s["decks"]["selectedDecks"][mode] = *id;
            return RpcReply::success(json::object());
        }
    return RpcReply::failure({"deck_not_found"});
}

// A deck from the params {deckName, heroId, cards}: a legend the character owns, at most ten owned
// cards, each no more often than the card allows.
std::optional<json> GameWorld::deckOf(json& s, const json& p) {
    if (!p.contains("deckName") || !p["deckName"].is_string() || p["deckName"].get<std::string>().size() > 64) return std::nullopt;
    auto heroId = wholeOf(p, "heroId");
    bool ownsHero = false;
    for (const auto& h : s["heroes"]["heroes"]) ownsHero = ownsHero || (heroId && h.value("heroId", json()) == json(*heroId));
    // ownsHero can only be true when heroId was readable, so the dereference at the end needs no
    // test of its own. An empty list of cards is accepted.
    if (!ownsHero || !p.contains("cards") || !p["cards"].is_array() || p["cards"].size() > 10) return std::nullopt;
    json cards = json::array();
    std::map<std::int64_t, int> counts;
    for (const auto& c : p["cards"]) {
        // Wrapped into a record so that wholeOf applies its rules to a list element; 5 and "5"
        // both name card 5.
        auto id = wholeOf(json{{"id", c}}, "id");
        json* card = id ? ownedCard(s, *id) : nullptr;
        // Counted before the comparison: with maxInDeck 2 the third copy makes 3 and the deck is
        // refused, while card 7 allows one copy only.
        if (!card || ++counts[*id] > card->value("maxInDeck", 1)) return std::nullopt;
        cards.push_back(*id);
    }
    return json{{"deckName", p["deckName"]}, {"heroId", *heroId}, {"cards", cards}};
}

// Config.set {settingGroup, settingId, value}: group 1 the push notifications (ids 1 to 3, value 0
// or 1), group 2 the volumes (ids 1 to 3, a whole percent), stored where "Init.get" answers them.
RpcReply GameWorld::configSet(json& s, const json& p) {
    // Stricter than wholeOf, as it takes numbers only and no decimal text.
    auto whole = [&](const char* key) -> std::optional<std::int64_t> {
        auto it = p.find(key);
        if (it == p.end() || !it->is_number()) return std::nullopt;
        const double d = it->get<double>();
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 1e6) return std::nullopt;
        return static_cast<std::int64_t>(d);
    };
    const auto group = whole("settingGroup"), id = whole("settingId"), value = whole("value");
    if (!group || !id || !value || *id < 1 || *id > 3 ||
        !((*group == 1 && *value >= 0 && *value <= 1) || (*group == 2 && *value >= 0 && *value <= 100)))
        return RpcReply::failure({"invalid_setting"});
    // The check above leaves only the groups 1 and 2, so the choice between two names covers both.
    s["config"]["settings"][*group == 1 ? "pushNotifications" : "audio"][std::to_string(*id)] = *value;
    return RpcReply::successWithoutResult();
}

// Mine.interact {x, y}: a covered, mineable field costs one action point, is dug out, pays its find
// and makes its covered neighbours mineable. Without action points the whole mine is to be reloaded.
RpcReply GameWorld::mineInteract(json& s, const json& p) {
    auto x = wholeOf(p, "x"), y = wholeOf(p, "y");
    // fieldAt needs coordinates inside the map, so they are checked before the first lookup.
    if (!x || !y || *x < 0 || *y < 0 || *x >= MINE_SIZE || *y >= MINE_SIZE) return RpcReply::failure({"field_invalid"});
    json& field = fieldAt(s, *x, *y);
    if (field.value("fieldtype", -1) != -1 || !field.value("mineable", false)) return RpcReply::failure({"field_not_mineable"});
    auto& points = s["mine"]["actionPoints"];
    const json fieldRecord = {{"x", *x}, {"y", *y}};
    // Answered as a success that asks for a reload, with the field and the points unchanged. The
    // field's own errors come first, even without points.
    if (points.value("current", 0) <= 0)
        return RpcReply::success({{"field", fieldRecord}, {"result", {{"reload", true}}}, {"actionPoints", points}});
    points["current"] = points.value("current", 0) - 1;
    json loot = json::array();
    const int quality = field.value("quality", 0);
    if (quality > 0) {
        auto& purse = s["resources"]["resources"];
        // The element comes from the position and the amounts from the quality: a find of quality
        // 2 on (4, 9) has 13 % 4 = 1 and pays 4 earth and 50 gold.
        const char* kind = ELEMENTS[(*x + *y) % 4];
        loot.push_back({kind, 2 * quality});
        loot.push_back({"gold", 25 * quality});
        if (quality >= 3) loot.push_back({"premium", 1});
        for (const auto& pair : loot) {
            const std::string k = pair[0].get<std::string>();
            purse[k] = amount(purse, k.c_str()) + pair[1].get<double>();
        }
    }
    // Any type other than -1 counts as dug out. A find leaves 1 + quality, so quality 2 becomes
    // type 3, and a plain field becomes 0.
    field["fieldtype"] = quality > 0 ? 1 + quality : 0;
    field["quality"] = 0;
    field["mineable"] = false;
    // The field is copied into the list, so this has to follow the three changes above or the
    // client would get the old state.
    json changes = json::array({field});
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const std::int64_t nx = *x + dx, ny = *y + dy;
        if (nx < 0 || ny < 0 || nx >= MINE_SIZE || ny >= MINE_SIZE) continue;
        json& n = fieldAt(s, nx, ny);
        // Only neighbours that are newly opened are reported. In the starting map, digging the
        // middle field (x 15) below the shaft opens just the one beneath it, as its side
        // neighbours are mineable already and the shaft is not covered.
        if (n.value("fieldtype", -1) == -1 && !n.value("mineable", false)) {
            n["mineable"] = true;
            changes.push_back(n);
        }
    }
    return resourcesAnswer(s, {{"field", fieldRecord}, {"result", {{"reload", false}, {"loot", loot}}}, {"mapChanges", changes},
                               {"actionPoints", points}});
}

// Shop.buyBooster / Shop.buyPremiumBooster {boosterId}: the price in gold or premium, then three
// cards drawn in a fixed round: one new to the collection when any is left, the others raise
// owned cards ("replaced").
RpcReply GameWorld::buyBooster(json& s, const json& p, const char* currency) {
    // The offer's boosterId, or the key the offer stands under (what premium buys name).
    auto id = wholeOf(p, "boosterId");
    auto& shop = s["shop"];
    std::string key = id ? std::to_string(*id) : "";
    // A gold purchase may name the boosterId instead of the key: 2 is no key in the seeded shop,
    // so the search finds the offer under "12" with its price of 900 gold.
    if (id && std::string(currency) == "gold" && !shop["booster"].contains(key))
        for (const auto& [k, offer] : shop["booster"].items())
            if (offer.value("boosterId", json()) == json(*id)) key = k;
    // An unreadable id has left the key empty and ends here as well, before anything is paid.
    if (key.empty() || !shop["booster"].contains(key)) return RpcReply::failure({"booster_not_found"});
    const double price = std::string(currency) == "gold" ? amount(shop["booster"][key]["costs"], "gold")
                                                         : amount(shop["premiumBooster"][key]["costs"], "premium");
    auto& purse = s["resources"]["resources"];
    if (amount(purse, currency) < price) return RpcReply::failure({"not_enough_resources"});
    purse[currency] = amount(purse, currency) - price;
    json entries = json::array();
    auto& owned = s["cards"]["cards"];
    // The next new card is derived from the size of the collection, counted before the draw: 40
    // seeded cards give card 41.
    const int firstNew = static_cast<int>(owned.size()) + 1;
    // Ids above 60 are not handed out as new; then card 3 takes the first place too, and the three
    // draws all name it.
    const int drawn[] = {firstNew <= 60 ? firstNew : 3, 3, 3};
    for (const int cardId : drawn) {
        // Looked up again for each draw, because adding a card can move the array and leave an
        // older pointer invalid.
        json* card = ownedCard(s, cardId);
        json drawnCard = cardData(cardId, 1);
        if (!card) {
            owned.push_back(drawnCard);
            entries.push_back({{"cardDrawn", drawnCard}, {"cardResult", drawnCard}, {"action", "added"}});
            continue;
        }
        (*card)["xp"] = card->value("xp", 0) + 10;
        // The card is copied as it is after this draw, so with 0 xp before, two draws of card 3
        // report 10 and then 20.
        entries.push_back({{"cardDrawn", drawnCard}, {"cardResult", *card}, {"action", "replaced"}});
    }
    return RpcReply::success(entries);
}

}  // namespace devserver
