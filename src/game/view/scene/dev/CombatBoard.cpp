/*
 * Makes a combat model from a fixed JSON record and lays the combat screen's elements over it,
 * each put straight into the state to be looked at. onCreate initialises the model first, since
 * populate reads characters, round and turn state from it while creating the elements. Positions
 * are taken from the content centre and the display edges, so the board can be looked at in
 * different widths. The record is also open to other scenes that need a sample combat.
 */
#include "game/view/scene/dev/CombatBoard.h"

#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/TurnCountdown.h"
#include "game/view/component/combat/TurnInfo.h"
#include "game/view/component/combat/avatar/Enemy.h"
#include "game/view/component/combat/avatar/Self.h"
#include "game/view/component/combat/emote/Menu.h"
#include "game/view/element/combat/Support.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace game::view::scene::dev {

namespace {

// Each of the two names is registered under both scene base types; the emotes name differs only in
// passing true to the constructor.
ORV_REGISTER_CLASS(CombatBoard::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<CombatBoard>(); });
ORV_REGISTER_CLASS(CombatBoard::REGISTRY_NAME, platform::Scene, [] { return std::make_shared<CombatBoard>(); });
ORV_REGISTER_CLASS(CombatBoard::EMOTES_REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<CombatBoard>(true); });
ORV_REGISTER_CLASS(CombatBoard::EMOTES_REGISTRY_NAME, platform::Scene, [] { return std::make_shared<CombatBoard>(true); });

// Builds an unhurt, ready card and then lets `extra` add or overwrite keys. Card 7 passes hp 3
// over a base of 6 and so appears wounded, while card 42 passes hp and hpMax 8 over a base of 7
// and so appears buffed.
nlohmann::json card(int id, const char* element, int damage, int hp, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json c = {{"cardId", id},      {"element", element}, {"damageBase", damage}, {"hpBase", hp},
                        {"level", 1},        {"mana", 3},          {"damage", damage},     {"hp", hp},
                        {"hpMax", hp},       {"ready", true}};
    for (auto& [k, v] : extra.items()) c[k] = v;
    return c;
}

}  // namespace

// Character "1" is the own side and the one whose turn it is, "2" the opponent. The keys under
// cardsActive are the ones the board goes by when it picks a card, so renumbering them changes
// which cards populate highlights or lets die. Each call returns a new record that the caller may
// alter.
nlohmann::json CombatBoard::combatRecord() {
    const nlohmann::json spells = {{"1", {{"spellId", 11}, {"level", 1}, {"mana", 2}, {"targetType", "single"}, {"casted", false}, {"locked", false}}}};
    return {{"characterNr", "1"},
            {"characterTurn", 1},
            {"round", 7},
            {"additionalData", {{"combatType", "campaign"}, {"maxTurnDuration", 60}}},
            {"characters",
             {{"1",
               {{"info", {{"name", "Aldra"}, {"heroId", 1}, {"hp", 25}, {"hpBase", 30}, {"hpMax", 30}, {"level", 6}, {"mana", 5}}},
                {"cardsLeft", 12},
                {"spells", spells},
                {"cardsActive",
                 {{"1", card(5, "fire", 3, 4, {{"charge", true}})},
                  {"2", card(6, "water", 2, 5, {{"ready", false}, {"armorPiercing", true}})},
                  {"3", card(7, "earth", 4, 6, {{"stunned", 2}, {"poisoned", true}, {"hp", 3}})},
                  {"4", card(8, "air", 1, 3, {{"armor", 2}, {"armorBase", 2}, {"thorns", 1}, {"thornsBase", 2}, {"damage", 3}})}}},
                {"fieldEffects", {{"5", {{"fieldEffectType", "lavapools"}}}}},
                {"cardsPoolSelection", {{"1", card(9, "fire", 2, 2)}, {"2", card(10, "air", 1, 1)}}}}},
              {"2",
               {{"info", {{"name", ""}, {"npcId", 12}, {"heroId", 0}, {"hp", 18}, {"hpBase", 20}, {"hpMax", 20}, {"level", 5}, {"mana", 3}}},
                {"cardsLeft", 9},
                {"cardsActive",
                 {{"1", card(40, "earth", 2, 5, {{"aura", true}, {"damage", 5}, {"doubleAttack", true}})},
                  {"2", card(41, "water", 3, 4, {{"decorations", {"freeze"}}})},
                  {"3", card(42, "fire", 2, 7, {{"decorations", {"immunity"}}, {"hp", 8}, {"hpMax", 8}})},
                  {"4", card(43, "air", 4, 2)},
                  {"5", card(44, "earth", 1, 6)}}}}}}}};
}

CombatBoard::CombatBoard(bool emotesOpen)
    : Scene("game", emotesOpen ? "dev.combatBoardEmotes" : "dev.combatBoard"), emotesOpen_(emotesOpen) {}

void CombatBoard::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    // Held in a member because populate takes the combat by reference and does not keep it alive;
    // the elements built over it need the model for as long as the scene shows them.
    combat_ = std::make_shared<game::model::Combat>();
    combat_->ownedHero = nullptr;
    combat_->init(combatRecord());
    populate(view(), *combat_, emotesOpen_);
}

void CombatBoard::populate(const std::shared_ptr<platform::Group>& g, game::model::Combat& combat, bool emotesOpen) {
    using namespace component::combat;
    // Elements are inserted from back to front: background, battlefield, avatars, button, banner,
    // emote menu and caption. Moving an insert changes what covers what.
    const double w = platform::Display::current().contentWidth(), h = platform::Display::current().contentHeight();
    const double cx = element::combat::contentCenterX(), cy = element::combat::contentCenterY();
    auto background = platform::Rect::create(w, h);
    background->setFillColor(0.16f, 0.1f, 0.08f, 1);
    g->insert(background);

    auto battlefield = Battlefield::create(combat);
    g->insert(battlefield);
    battlefield->startAppearAnimation(nullptr, true);
    battlefield->rift->startAnimation(0.5, 30);
    // Targets: the own empty field, the opponent's row, one opponent card; a card dying.
    battlefield->getAreaSelf()->highlightEmptyFields(true, 1);
    battlefield->getAreaEnemy()->highlightSpellTargetArea(true, true);
    // The lookup can come back empty, hence the checks. The sample record fills the opponent's
    // places 1 to 5, so here 5 is marked as a target and 4 dies.
    if (auto c = battlefield->getAreaEnemy()->cardView(5)) c->highlightSpellTarget(true);
    if (auto c = battlefield->getAreaEnemy()->cardView(4)) c->animateDeath("default", nullptr);

    // The left edge of a 1024 wide area around the centre. The avatars are placed from it, at cx -
    // 132 and cx - 118, so on a wider display they stay with the battlefield instead of drifting
    // to the edge.
    const double left = cx - 512;
    auto self = avatar::Self::create(combat.character(1), nullptr, nullptr);
    self->x = left + 380;
    // Measured from the bottom edge: a content height of 768 gives y 518.
    self->y = h - 170 - 80;
    g->insert(self);
    self->animateStart(nullptr, true);
    auto enemy = avatar::Enemy::create(combat.character(2));
    enemy->x = left + 394;
    enemy->y = 0;
    g->insert(enemy);
    enemy->animateStart(nullptr, true);
    enemy->highlightSpellTarget(true);

    auto endTurn = EndTurn::create(combat, combat.self);
    endTurn->x = cx + 360;
    endTurn->y = cy - 113;
    g->insert(endTurn);
    // The countdown is a child of the button, so its coordinates are relative to it and it moves
    // along with it.
    endTurn->insert(TurnCountdown::create(combat.round));
    endTurn->setPlayerTurn();

    auto banner = TurnInfo::create();
    g->insert(banner);
    banner->showSelf(nullptr);
    // The scene runs without the game's translations.
    banner->show("Your turn", nullptr);

    auto emotes = emote::Menu::create(combat.emoteBlocked);
    // Hidden until show is called, so the plain board keeps the menu out of sight.
    emotes->alpha = 0;
    g->insert(emotes);
    // The scene runs without the game's translations.
    const char* names[] = {"Greetings", "Well played", "Thanks", "Oops", "Threaten"};
    int n = 0;
    for (const auto& item : emotes->dropDown()->getItems()) {
        // The index wraps, so a sixth item would be called "Greetings" again instead of reading
        // past the array.
        item->options.text = names[n++ % 5];
        // Setting the state the item already has makes it take up the changed text.
        item->setState(item->state);
    }
    if (emotesOpen) emotes->show();

    core::widget::TextOptions title;
    title.fontSize = "header3";
    title.fontColor = "yellow";
    title.borderColor = "black";
    // The caption gives the content width, so a screenshot tells which display shape it was taken
    // with.
    auto caption = core::widget::Text::create("Combat board " + core::widget::Text::numberText(w) + " wide", title);
    caption->x = 10;
    caption->y = h - 30;
    g->insert(caption);
}

}  // namespace game::view::scene::dev
