/*
 * Turns the socket's "init" data into two combatants plus round, timer and emote state, then
 * answers whether a move is allowed. init works out which server number is the local player first,
 * because the records, the turn and later target checks are all resolved through viewerGroup and
 * enemyGroup. The can... methods only read this state and change nothing. clear() drops the
 * combatants, after which those questions answer false.
 */
#include "game/model/Combat.h"

#include "core/Application.h"
#include "core/helper/stringHelper.h"
#include "game/model/Inventory.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"
#include "game/model/Translate.h"
#include "platform/runtime/Runtime.h"

namespace game::model {
namespace {
// Gives null when there is no application or no inventory model, so a combat can be built without
// either.
std::shared_ptr<Hero> heroFromInventory(std::int64_t heroId) {
    auto app = core::gameApplication();
    auto inventory = app ? app->getModel<Inventory>("inventory") : nullptr;
    return inventory ? inventory->heroes->getHeroById(heroId) : nullptr;
}

// A present value that is not false or null (the "x or default" of a record).
bool given(const nlohmann::json& value) { return !value.is_null() && value != nlohmann::json(false); }
}  // namespace

std::shared_ptr<Combat> Combat::shared() {
    static const std::shared_ptr<Combat> combat = std::make_shared<Combat>();
    return combat;
}

Combat& Combat::instance() { return *shared(); }

// init passes this lookup to Self, so a replacement has to be assigned before init runs.
Combat::Combat() : ownedHero(heroFromInventory) {}
Combat::~Combat() = default;

std::shared_ptr<combat::character::Abstract> Combat::character(int side) const {
    if (side == 1) return self;
    if (side == 2) return enemy;
    return nullptr;
}

void Combat::init(const nlohmann::json& data) {
    const Reader read(data, "combat");
    const auto viewer = read.number("characterNr");
    viewerGroup = viewer ? core::helper::stringHelper::numberToText(*viewer) : "1";
    static const std::string one = "1", two = "2";
    // The groups are texts because they serve as keys into `characters`: characterNr 2 gives
    // viewer "2" and enemy "1".
    enemyGroup = viewer && *viewer == 1 ? two : one;

    const Reader characters = read["characters"];
    const Reader viewerRecord = characters[viewerGroup.c_str()];
    const Reader enemyRecord = characters[enemyGroup.c_str()];
    const Reader additional = read["additionalData"];
    const Reader enemyInfo = enemyRecord["info"];
    // An npcId above 0 takes the name from the translations and the level from additionalData;
    // otherwise both come from the enemy's own info record.
    if (enemyInfo.number("npcId", 0) > 0) {
        enemyAccount = {translate("npcName", core::helper::stringHelper::fillZero(enemyInfo["npcId"].json(), 4)),
                        additional.number("npcLevel", 0)};
    } else {
        enemyAccount = {enemyInfo.text("name"), enemyInfo.number("characterLevel", 0)};
    }

    self = std::make_shared<combat::character::Self>(viewerRecord.json(), ownedHero);
    enemy = std::make_shared<combat::character::Enemy>(enemyRecord.json());
    // Just one side is made active. A characterTurn that does not match the viewer, a missing one
    // included, gives the turn to the opponent.
    if (isViewer(read["characterTurn"].json())) self->isActive.set(true);
    else enemy->isActive.set(true);

    round.set(read.number("round", 0));
    const auto ticker = read.number("turnForceTicker");
    // Round 2 or later counts as running by itself; in round 1 the ticker must have passed 1, so
    // round 1 with ticker 0 is not running yet.
    running = round.get() > 1 || (ticker && *ticker > 1);
    isFinished = self->hp.get() <= 0 || enemy->hp.get() <= 0;

    const auto& type = additional["combatType"].json();
    // Absent, null and false all become JSON false, while 0 or an empty text is kept as it came.
    combatType_ = given(type) ? type : nlohmann::json(false);
    const auto& zone = additional["zoneId"].json();
    zoneId = given(zone) ? zone : nlohmann::json(false);
    maxTurnDuration = additional.number("maxTurnDuration", 0);

    // The local clock is stored beside the seconds already used, so elapsed time can be derived
    // without a new snapshot: ticker 12 read at 50000 ms means 15 seconds used at 53000 ms.
    if (maxTurnDuration > 0 && running)
        tickerData = TickerData{platform::Runtime::current().nowMs(), ticker.value_or(0)};
    else
        tickerData.reset();

    if (auto blocked = viewerRecord.number("emoteBlocked"); blocked && *blocked > 0) startEmoteCooldown(*blocked);
    usedEffects = read.record("effects");
}

// The countdown goes before the flag, because its tick callback is what writes the flag. Round,
// groups and timer data keep their values until the next init.
void Combat::clear() {
    self.reset();
    enemy.reset();
    emoteCooldown_.reset();
    emoteBlocked.set(false);
    result_.clear();
}

void Combat::startEmoteCooldown(double seconds) {
    // The countdown belongs to the runtime it was made on: a new one for every start.
    emoteCooldown_ = std::make_unique<core::helper::Cooldown>();
    // No end callback is set: the block is lifted by the tick that reports 0 seconds left.
    emoteCooldown_->start({.seconds = static_cast<std::int64_t>(toCountdown(seconds, "blockedSeconds").value_or(0)),
                           .onTick = [this](std::int64_t left) { emoteBlocked.set(left > 0); },
                           .onEnd = nullptr});
}

// Comparing as numbers lets 1 and "1" match; a value that cannot be read as a number matches
// neither side.
bool Combat::isViewer(const nlohmann::json& characterNr) const {
    auto n = toNumber(characterNr);
    auto v = toNumber(nlohmann::json(viewerGroup));
    return n && v && *n == *v;
}

bool Combat::isEnemyGroup(const nlohmann::json& characterNr) const {
    auto n = toNumber(characterNr);
    auto e = toNumber(nlohmann::json(enemyGroup));
    return n && e && *n == *e;
}

// Whatever is not the viewer's number resolves to the opponent, so callers must pass a real
// characterNr.
std::shared_ptr<combat::character::Abstract> Combat::getCharacter(const nlohmann::json& characterNr) const {
    return isViewer(characterNr) ? character(1) : character(2);
}

std::shared_ptr<combat::character::Abstract> Combat::getEnemy(const nlohmann::json& characterNr) const {
    return isViewer(characterNr) ? character(2) : character(1);
}

bool Combat::canPlayCard(int onHandIndex) const {
    if (!self || !self->isActive.get()) return false;
    auto card = self->getCardOnHand(onHandIndex);
    if (!card || card->discarded) return false;
    auto cost = card->base.mana.get();
    // A cost equal to the mana left is enough, so cost 3 with mana 3 passes; a card without a cost
    // cannot be played.
    return cost && *cost <= self->mana.get();
}

bool Combat::canPlayCardOnSlot(int onHandIndex, int battlefieldIndex) const {
    if (!canPlayCard(onHandIndex)) return false;
    if (battlefieldIndex < 1 || battlefieldIndex > combat::battlefield::Area::FIELDS) return false;
    return self->getCardInSlot(battlefieldIndex) == nullptr;
}

bool Combat::isOwnTurn() const { return self && self->isActive.get(); }

bool Combat::canCastSpell(int spellIndex) const { return canCharacterCastSpell(1, spellIndex); }

bool Combat::canCharacterCastSpell(int characterId, int spellIndex) const {
    auto c = character(characterId);
    if (!c || !c->isActive.get()) return false;
    auto spell = c->getSpell(spellIndex);
    // A locked spell is not the hero's yet: the server refuses its cast.
    if (!spell || spell->casted.get() || spell->locked.get()) return false;
    auto cost = spell->mana.get();
    return cost && *cost <= c->mana.get();
}

// Covers only the turn and the target rules. Mana, an earlier cast and the lock are checked by
// canCastSpell, so a complete answer needs both.
bool Combat::canCastSpellOnTarget(int spellIndex, const nlohmann::json& targetCharacterNr, int targetField) const {
    if (!self || !self->isActive.get()) return false;
    auto spell = self->getSpell(spellIndex);
    if (!spell) return false;
    const Reader targets(spell->targets.get(), "targets");
    auto flag = [](const Reader& rules, const char* key) { return rules.boolean(key); };
    if (spell->targetType.get() == "single") {
        const Reader rules = targets[isEnemyGroup(targetCharacterNr) ? "enemy" : "self"];
        auto side = getCharacter(targetCharacterNr);
        if (targetField == 0) return flag(rules, "hero");
        if (targetField >= 1 && targetField <= combat::battlefield::Area::FIELDS) {
            if (!flag(rules, "cardField") && !flag(rules, "emptyField")) return false;
            // The field's present state picks the rule: an occupied field needs `cardField`, an
            // empty one `emptyField`.
            const bool occupied = side && side->getCardInSlot(targetField);
            return occupied ? flag(rules, "cardField") : flag(rules, "emptyField");
        }
        // Hand codes start after the five fields, so code 7 asks for hand slot 2, and that slot
        // must hold a card.
        if (targetField >= 6 && targetField <= 8)
            return flag(rules, "cardHand") && side && side->hasCardOnHand(targetField - 5);
        // Any other slot code names no target.
        return false;
    }
    // For the other target types the slot code plays no part; what counts is whether the area
    // includes the chosen side.
    const Reader area = targets["area"];
    if (isViewer(targetCharacterNr) && !flag(area, "self")) return false;
    if (isEnemyGroup(targetCharacterNr) && !flag(area, "enemy")) return false;
    return true;
}

}  // namespace game::model
