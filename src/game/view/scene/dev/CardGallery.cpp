/*
 * Fills one group with sample cards, heroes, spells and a deck tile at fixed coordinates, building
 * their models from made-up JSON records. onCreate only hands the scene's view to populate, which
 * is static and keeps no state in the scene, so it can fill another group as well. The flipping
 * cards run on timers that share one tag made per populate call, and the group's finalize event
 * cancels them through it.
 */
#include "game/view/scene/dev/CardGallery.h"

#include <cmath>

#include "core/ClassRegistry.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/widget/Text.h"
#include "game/model/Card.h"
#include "game/model/Character.h"
#include "game/model/Hero.h"
#include "game/model/card/Inventory.h"
#include "game/view/element/card/Big.h"
#include "game/view/element/card/Compact.h"
#include "game/view/element/card/component/XpBar.h"
#include "game/view/element/character/Big.h"
#include "game/view/element/character/Compact.h"
#include "game/view/element/character/OrbBar.h"
#include "game/view/element/character/Small.h"
#include "game/view/element/character/big/ImageWithoutCard.h"
#include "game/view/element/character/big/Level.h"
#include "game/view/element/character/xpbar/Middle.h"
#include "game/view/element/deck/Big.h"
#include "game/view/element/spell/Icon.h"
#include "platform/display/Shapes.h"

namespace game::view::scene::dev {

namespace {

// The same scene is registered under two base types, and below once more under its full dotted
// name, so it can be looked up in each of these ways.
ORV_REGISTER_CLASS(CardGallery::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<CardGallery>(); });
ORV_REGISTER_CLASS(CardGallery::REGISTRY_NAME, platform::Scene, [] { return std::make_shared<CardGallery>(); });
ORV_REGISTER_CLASS("game.view.scene.dev.CardGallery", core::application::view::Scene,
                   [] { return std::make_shared<CardGallery>(); });

namespace card = game::view::element::card;
namespace character = game::view::element::character;

// Position and scale are set before the insert, and the object comes back with its own type, so a
// caller can create, place and go on configuring it in one expression.
template <class T>
std::shared_ptr<T> place(const std::shared_ptr<platform::Group>& group, std::shared_ptr<T> object, double x, double y,
                         double scale = 1) {
    object->x = x;
    object->y = y;
    object->xScale = object->yScale = scale;
    group->insert(object);
    return object;
}

void caption(const std::shared_ptr<platform::Group>& g, const std::string& text, double x, double y) {
    core::widget::TextOptions t;
    t.fontSize = "info";
    t.fontColor = "beige";
    place(g, core::widget::Text::create(text, t), x, y);
}

// The numbers follow from the id, so that neighbouring cards differ yet look the same on every
// run. Id 11 gives damage 2 + 1 = 3, hp 3 + 3 = 6, level 1 + 2 = 3 and mana 1 + 5 = 6.
nlohmann::json cardRecord(int id, const char* element, int armor = 0, int thorns = 0) {
    nlohmann::json r = {{"cardId", id},      {"element", element}, {"damageBase", 2 + id % 5}, {"hpBase", 3 + id % 4},
                        {"level", 1 + id % 3}, {"mana", 1 + id % 6}, {"armorBase", armor},       {"thornsBase", thorns},
                        {"maxInDeck", 2},    {"step", 2},          {"stepMax", 5},             {"xp", 40},
                        {"xpMax", 100}};
    // Odd ids get charge and multiples of three get poison, so id 21 has both and id 20 neither; a
    // missing key stands for "not set" here.
    if (id % 2) r["charge"] = true;
    if (id % 3 == 0) r["poison"] = true;
    return r;
}

std::shared_ptr<game::model::Hero> heroModel(int id) {
    return std::make_shared<game::model::Hero>(nlohmann::json{
        {"heroId", id},
        {"level", 7},
        {"spells", {{{"spellId", 3}, {"mana", 2}, {"level", 1}}, {{"spellId", 8}, {"mana", 4}, {"level", 2}}}}});
}

// Flips the card again and again while it lives.
void keepFlipping(const std::shared_ptr<card::Compact>& c, const std::string& direction, double delay,
                  const std::string& tag) {
    // The timers hold the card weakly, because a strong reference in a repeating timer would keep
    // the card alive for as long as the timer runs. A flip that comes due after the card is gone
    // or removed does nothing.
    std::weak_ptr<card::Compact> weak = c;
    auto flipOnce = [weak, direction](const platform::TimerEvent&) {
        if (auto card = weak.lock(); card && !card->isRemoved()) card->flip(CardGallery::FLIP_MS, direction);
    };
    // A repeating timer waits one full interval before its first call, so a single shot does the
    // first flip. With a delay of 0 the flips start at 0, 1500, 3000 ms and so on; each takes 1000
    // ms, which leaves the card at rest for 500 ms.
    core::timer().performWithDelay(delay, flipOnce, 1, tag);
    core::timer().performWithDelay(delay + CardGallery::FLIP_EVERY_MS, flipOnce, 0, tag);
}

}  // namespace

CardGallery::CardGallery() : Scene("game", "dev.cardGallery") {}

void CardGallery::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    populate(view());
}

void CardGallery::populate(const std::shared_ptr<platform::Group>& g) {
    auto background = platform::Rect::create(1365, 768);
    background->setFillColor(0.12f, 0.16f, 0.2f, 1);
    g->insert(background);
    core::widget::TextOptions title;
    title.fontSize = "header1";
    title.fontColor = "yellow";
    title.borderColor = "black";
    place(g, core::widget::Text::create("Card gallery", title), 20, 4);

    // A fresh id for each call keeps two galleries apart: finalizing one group cancels its own
    // flips and leaves the other's running. The listener copies the tag, as this local is gone by
    // the time it runs.
    const std::string tag = core::helper::generateId();
    g->addEventListener("finalize", [tag](const platform::DisplayEvent&) {
        core::timer().cancel(tag);
        return false;
    });

    // Flipping cards: around the four directions, a back, and a dimmed front with its highlight.
    caption(g, "flips", 20, 52);
    const char* directions[] = {"fromLeft", "fromRight", "fromTop", "fromBottom"};
    const char* elements[] = {"fire", "earth", "water", "air"};
    // The index also spreads armour and thorns: i % 2 and i / 2 give (0,0), (1,0), (0,1) and
    // (1,1). The cards stand at x 20, 170, 320 and 470, and the back and the dimmed card below go
    // on in the same steps at 620 and 770.
    for (int i = 0; i < 4; ++i) {
        auto c = place(g, card::Compact::create(std::make_shared<game::model::Card>(cardRecord(11 + i, elements[i], i % 2, i / 2))),
                       20 + i * 150, 80, 0.85);
        keepFlipping(c, directions[i], 0, tag);
    }
    auto back = place(g, card::Compact::create(std::make_shared<game::model::Card>(cardRecord(20, "air"))), 620, 80, 0.85);
    back->showBack();
    auto dimmed = place(g, card::Compact::create(std::make_shared<game::model::Card>(cardRecord(21, "fire", 2))), 770, 80, 0.85);
    dimmed->setDimming(true);
    dimmed->setTutorialHighlight(true);

    // A tilted hand of ten.
    caption(g, "tilted hand", 20, 300);
    // The fan is symmetrical about 4.5, the middle of indexes 0 to 9. Card 0 sits at y 330 + 4.5 *
    // 6 = 357, turned by -13.5 degrees with a sideways tilt of -1; card 9 mirrors it with 13.5 and
    // 1. The second tilt value cycles through 0.5, -0.5 and 0.
    for (int i = 0; i < 10; ++i) {
        auto c = place(g, card::Compact::create(std::make_shared<game::model::Card>(cardRecord(30 + i, elements[i % 4])), false),
                       20 + i * 88, 330 + std::abs(i - 4.5) * 6, 0.7);
        c->rotation = (i - 4.5) * 3;
        c->tilt((i - 4.5) / 4.5, i % 3 == 0 ? 0.5 : (i % 3 == 1 ? -0.5 : 0));
        if (i == 6) c->setShadow(true);
    }

    // The big card with its banner and an XP bar.
    auto owned = std::make_shared<game::model::card::Inventory>(cardRecord(5, "water", 1, 1));
    auto bigCard = place(g, card::Big::create(owned, true), 930, 60, 0.42);
    bigCard->showBanner("new");
    place(g, card::component::XpBar::create({owned, false, false, false}), 930, 370);

    // Heroes in every size.
    caption(g, "heroes", 20, 520);
    auto hero = heroModel(3);
    // Small takes plain values instead of the model, so its id and level are repeated by hand and
    // have to match heroModel(3), which is at level 7.
    place(g, character::Small::create({.id = 3, .type = "hero", .level = 7}), 20, 545, 0.8);
    place(g, character::Compact::create("hero", hero), 130, 545, 0.8);
    place(g, character::big::Image::create(hero, "right"), 260, 545, 0.28);
    place(g, character::big::ImageWithoutCard::create(hero, "left"), 390, 545, 0.28);
    place(g, character::Big::create(hero), 520, 545, 0.3);
    place(g, character::big::Level::create(hero), 670, 550);
    // The last two bars read a Character rather than the Hero model above, so one is filled here
    // and shared by both.
    auto player = std::make_shared<game::model::Character>();
    player->updateLevelXp(4, 60, 100);
    player->orbs.set({{"current", 3}, {"nextLevel", 9}});
    player->baseHp.set(30);
    place(g, character::xpbar::Middle::create(player, true), 670, 610);
    place(g, character::OrbBar::create(true, player), 670, 670, 0.8);

    // Spell icons (a locked one) and a deck tile.
    auto spell = std::make_shared<game::model::hero::Spell>(nlohmann::json{{"spellId", 3}, {"mana", 2}});
    place(g, element::spell::Icon::create(spell, false, "top"), 1000, 450);
    auto lockedSpell = std::make_shared<game::model::hero::Spell>(nlohmann::json{{"spellId", 8}, {"mana", 4}});
    // Locked before its icon is created, so that the icon starts out from the locked state.
    lockedSpell->locked.set(true);
    place(g, element::spell::Icon::create(lockedSpell), 1100, 450);
    // A second icon over the same unlocked spell model; the selection belongs to the icon, so the
    // first one stays unselected.
    auto selected = place(g, element::spell::Icon::create(spell, true), 1000, 560);
    selected->setSelection(true);
    place(g, element::deck::Big::create("Gallery deck", hero, {{"fire", 4}, {"air", 3}, {"water", 2}, {"earth", 1}}), 1150,
          520);
}

}  // namespace game::view::scene::dev
