// The big card faces.
#include "core/helper/stringHelper.h"
#include "core/widget/Number.h"
#include "game/model/card/Inventory.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/card/big/Back.h"
#include "game/view/element/card/big/Front.h"
#include "game/view/element/card/big/front/Description.h"
#include "game/view/element/card/big/front/Level.h"
#include "game/view/element/card/big/front/Mana.h"
#include "game/view/element/card/big/front/MaxInDeck.h"
#include "game/view/element/card/big/front/Name.h"
#include "game/view/element/card/big/front/Thorns.h"

namespace game::view::element::card::big {

std::shared_ptr<Back> Back::create() {
    auto back = platform::makeDisplayObject<Back>();
    // The snapshot has to exist before the first insert, or the picture would go into the plain
    // group beside it.
    back->makeSnapshot(WIDTH, HEIGHT);
    back->insert(image("game/assets/img/ui/card/big/flipside.png", WIDTH, HEIGHT));
    return back;
}

std::shared_ptr<Front> Front::create(const std::shared_ptr<model::Card>& model, bool isSnapshot) {
    if (!model) throw core::ProgrammingError("card.big.Front: a card model is required");
    auto face = platform::makeDisplayObject<Front>();
    // The form is settled before build runs, because build inserts the parts into the current
    // content and passes isSnapshot() to the damage badge.
    if (isSnapshot) face->makeSnapshot(WIDTH, HEIGHT);
    face->build(model);
    return face;
}

void Front::fitNameBefore(double x) {
    // The width runs from the start of the text to the gap before the badge. With the name at 60
    // and a badge at 324, that is 324 - 6 - 60 = 258, less TEXT_X. A snapshot must then be marked,
    // or it would go on showing the old name.
    name->fitTo(x - NAME_GAP - name->x - front::Name::TEXT_X);
    refresh();
}

// Parts are inserted from back to front: the frame comes after the picture so that it lies over
// the picture's edges, and the level comes last. Mana, damage, health and level are shown even
// when the base value is missing, as 0.
void Front::build(const std::shared_ptr<model::Card>& model) {
    const std::string ui = "game/assets/img/ui/card/big/";
    insert(image(ui + "background.png", WIDTH, HEIGHT));
    picture = image(cardImagePath("game/assets/img/card/big/", model->data, model->id), 340, 480, 51, 70);
    insert(picture);
    frame = image(ui + elementImageName(model->element), WIDTH, HEIGHT);
    insert(frame);

    auto description = front::Description::create(model);
    description->x = 5;
    description->y = 430;
    insert(description);

    // The level badge stands over the plate's right end: the name ends before it.
    constexpr double NAME_X = 60, LEVEL_X = 324;
    // The translation key is the model's id padded by fillZero. The starting width uses the same
    // sum as fitNameBefore, with the level badge as the limit.
    name = front::Name::create(translate("cardName", core::helper::stringHelper::fillZero(model->id)),
                               LEVEL_X - NAME_GAP - NAME_X - front::Name::TEXT_X);
    name->x = NAME_X;
    name->y = 40;
    insert(name);

    auto mana = front::Mana::create(model->base.mana.get().value_or(0));
    mana->x = 10;
    mana->y = 28;
    insert(mana);

    damage = front::Damage::create(model->base.damage.get().value_or(0), isSnapshot());
    damage->x = 10;
    damage->y = 608;
    insert(damage);

    health = front::Health::create(model->base.hp.get().value_or(0));
    health->x = 326;
    health->y = 616;
    insert(health);

    // A missing value counts as 0, so the thorns and armor members stay null for such cards and
    // users of them must test for that.
    if (model->base.thorns.get().value_or(0) > 0) {
        auto t = front::Thorns::create(model->base.thorns.get());
        t->x = 0;
        t->y = 352;
        insert(t);
        thorns = t;
    }
    if (const double a = model->base.armor.get().value_or(0); a > 0) {
        auto group = platform::Group::create();
        group->x = 343;
        group->y = 360;
        group->insert(image(ui + "armor.png", 88, 98));
        core::widget::TextOptions o;
        o.width = 70;
        o.height = 70;
        // Centres the 70 x 70 number on the 88 x 98 shield and lifts it by 2 points: x is 9 and y
        // is 14 - 2 = 12.
        o.x = (88 - 70) / 2.0;
        o.y = (98 - 70) / 2.0 - 2;
        o.fontSize = "bigCardValues";
        o.fontColor = "white";
        o.borderColor = "black";
        o.horizontalAlign = "center";
        o.verticalAlign = "center";
        group->insert(core::widget::Number::create(a, o));
        insert(group);
        armor = group;
    }
    // Two conditions must hold: the model is an Inventory card and its record carries maxInDeck.
    // The record only decides whether the badge appears; the number shown comes from the model.
    // The object test comes first because data may be something other than an object.
    if (auto owned = std::dynamic_pointer_cast<model::card::Inventory>(model);
        owned && model->data.is_object() && model->data.contains("maxInDeck")) {
        auto m = front::MaxInDeck::create(owned->maxInDeck);
        // 447 - 4 - 86 places the badge at x 357.
        m->x = WIDTH - 4 - 86;
        m->y = 112;
        insert(m);
        maxInDeck = m;
    }
    level = front::Level::create(model->base.level.get().value_or(0));
    level->x = LEVEL_X;
    level->y = -5;
    insert(level);

    // The face stores these functions, so a strong pointer in them would keep the face alive
    // through itself. Each looks up its member when called and gives null once the face is gone.
    std::weak_ptr<Front> weak = std::static_pointer_cast<Front>(shared_from_this());
    extendTutorialData({{"damage", [weak]() -> core::helper::tutorialHelper::TutorialMember {
                             auto s = weak.lock();
                             return s ? core::helper::tutorialHelper::TutorialMember(s->damage) : nullptr;
                         }},
                        {"health", [weak]() -> core::helper::tutorialHelper::TutorialMember {
                             auto s = weak.lock();
                             return s ? core::helper::tutorialHelper::TutorialMember(s->health) : nullptr;
                         }}});
}

}  // namespace game::view::element::card::big
