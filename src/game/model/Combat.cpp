#include "game/model/Combat.h"

#include "core/Application.h"
#include "core/helper/stringHelper.h"
#include "game/model/Inventory.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"
#include "platform/runtime/Runtime.h"

namespace game::model {
namespace {
const nlohmann::json& member(const nlohmann::json& record, const char* key) {
    static const nlohmann::json none;
    if (!record.is_object()) return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}

std::shared_ptr<Hero> heroFromInventory(std::int64_t heroId) {
    auto app = core::gameApplication();
    auto inventory = app ? app->getModel<Inventory>("inventory") : nullptr;
    return inventory ? inventory->heroes->getHeroById(heroId) : nullptr;
}

// A present value that is not false or null (the "x or default" of a record).
bool given(const nlohmann::json& value) { return !value.is_null() && !(value.is_boolean() && !value.get<bool>()); }
}  // namespace

std::shared_ptr<Combat> Combat::shared() {
    static const std::shared_ptr<Combat> combat = std::make_shared<Combat>();
    return combat;
}

Combat& Combat::instance() { return *shared(); }

Combat::Combat() : ownedHero(heroFromInventory) {}
Combat::~Combat() = default;

std::shared_ptr<combat::character::Abstract> Combat::character(int side) const {
    if (side == 1) return self;
    if (side == 2) return enemy;
    return nullptr;
}

void Combat::init(const nlohmann::json& data) {
    const auto viewer = toNumber(member(data, "characterNr"));
    viewerGroup = viewer ? core::helper::stringHelper::numberToText(*viewer) : "1";
    static const std::string one = "1", two = "2";
    enemyGroup = viewer && *viewer == 1 ? two : one;

    const auto& characters = member(data, "characters");
    const auto& viewerRecord = member(characters, viewerGroup.c_str());
    const auto& enemyRecord = member(characters, enemyGroup.c_str());
    const auto& additional = member(data, "additionalData");
    const auto& enemyInfo = member(enemyRecord, "info");
    if (numberField(enemyInfo, "npcId").value_or(0) > 0) {
        enemyAccount = {translate("npcName", core::helper::stringHelper::fillZero(member(enemyInfo, "npcId"), 4)),
                        numberField(additional, "npcLevel").value_or(0)};
    } else {
        const auto& n = member(enemyInfo, "name");
        enemyAccount = {n.is_string() ? n.get<std::string>() : "", numberField(enemyInfo, "characterLevel").value_or(0)};
    }

    self = std::make_shared<combat::character::Self>(viewerRecord, ownedHero);
    enemy = std::make_shared<combat::character::Enemy>(enemyRecord);
    if (isViewer(member(data, "characterTurn"))) self->isActive.set(true);
    else enemy->isActive.set(true);

    round.set(numberField(data, "round").value_or(0));
    const auto ticker = numberField(data, "turnForceTicker");
    running = round.get() > 1 || (ticker && *ticker > 1);
    isFinished = self->hp.get() <= 0 || enemy->hp.get() <= 0;

    const auto& type = member(additional, "combatType");
    combatType_ = given(type) ? type : nlohmann::json(false);
    const auto& zone = member(additional, "zoneId");
    zoneId = given(zone) ? zone : nlohmann::json(false);
    maxTurnDuration = numberField(additional, "maxTurnDuration").value_or(0);

    if (maxTurnDuration > 0 && running)
        tickerData = TickerData{platform::Runtime::current().nowMs(), ticker.value_or(0)};
    else
        tickerData.reset();

    if (auto blocked = numberField(viewerRecord, "emoteBlocked"); blocked && *blocked > 0) startEmoteCooldown(*blocked);
    const auto& effects = member(data, "effects");
    usedEffects = effects.is_object() ? effects : nlohmann::json::object();
}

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
    emoteCooldown_->start({.seconds = static_cast<std::int64_t>(toCountdown(seconds, "blockedSeconds").value_or(0)),
                           .onTick = [this](std::int64_t left) { emoteBlocked.set(left > 0); },
                           .onEnd = nullptr});
}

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

bool Combat::canCastSpellOnTarget(int spellIndex, const nlohmann::json& targetCharacterNr, int targetField) const {
    if (!self || !self->isActive.get()) return false;
    auto spell = self->getSpell(spellIndex);
    if (!spell) return false;
    const auto& targets = spell->targets.get();
    auto flag = [](const nlohmann::json& rules, const char* key) {
        const auto& v = member(rules, key);
        return v.is_boolean() && v.get<bool>();
    };
    if (spell->targetType.get() == "single") {
        const auto& rules = member(targets, isEnemyGroup(targetCharacterNr) ? "enemy" : "self");
        auto side = getCharacter(targetCharacterNr);
        if (targetField == 0) return flag(rules, "hero");
        if (targetField >= 1 && targetField <= combat::battlefield::Area::FIELDS) {
            if (!flag(rules, "cardField") && !flag(rules, "emptyField")) return false;
            const bool occupied = side && side->getCardInSlot(targetField);
            return occupied ? flag(rules, "cardField") : flag(rules, "emptyField");
        }
        if (targetField >= 6 && targetField <= 8)
            return flag(rules, "cardHand") && side && side->hasCardOnHand(targetField - 5);
        // Any other slot code names no target.
        return false;
    }
    const auto& area = member(targets, "area");
    if (isViewer(targetCharacterNr) && !flag(area, "self")) return false;
    if (isEnemyGroup(targetCharacterNr) && !flag(area, "enemy")) return false;
    return true;
}

}  // namespace game::model
