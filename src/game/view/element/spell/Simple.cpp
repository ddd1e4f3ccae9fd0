/*
 * Assembles a spell's icon, name and description into one group, all placed from the icon's size.
 * The texts are translated once, during create, with the spell's id as the key; later changes to
 * the model are not followed.
 */
#include "game/view/element/spell/Simple.h"

#include <any>

#include "core/ClassRegistry.h"
#include "core/ProgrammingError.h"
#include "core/helper/stringHelper.h"
#include "game/view/element/card/Support.h"

namespace game::view::element::spell {

std::shared_ptr<Simple> Simple::create(std::shared_ptr<model::hero::Spell> model) {
    if (!model) throw core::ProgrammingError("spell.Simple: a spell model is required");
    auto s = platform::makeDisplayObject<Simple>();
    s->icon = Icon::create(model, true);
    s->insert(s->icon);
    const std::string key = core::helper::stringHelper::fillZero(model->id);
    core::widget::TextOptions n;
    n.width = 180;
    n.height = 70;
    n.fontColor = "white";
    n.fontSize = "header2";
    n.horizontalAlign = "left";
    n.verticalAlign = "center";
    // The name starts at 90 + 15 = 105 and, being 70 high, at (90 - 70) / 2 = 10, which centres it
    // beside the icon.
    n.x = Icon::SIZE + 15;
    n.y = (Icon::SIZE - 70) / 2;
    s->name = core::widget::Text::create(card::translate("spellName", key), n);
    s->insert(s->name);
    core::widget::TextOptions d;
    d.width = 250;
    d.height = 122;
    d.multiline = true;
    d.fontColor = "white";
    d.fontSize = "text";
    d.horizontalAlign = "left";
    d.verticalAlign = "top";
    d.x = 5;
    // Leaves 5 below the icon, so the text starts at 95.
    d.y = Icon::SIZE + 5;
    s->description = core::widget::Text::create(card::translate("spellDescription", key, model->values.get()), d);
    s->insert(s->description);
    return s;
}

// Layouts build it with the spell model as their one argument.
ORV_REGISTER_CLASS("game.view.element.spell.Simple", platform::DisplayObject,
                   [](const std::vector<std::any>& args) -> std::shared_ptr<platform::DisplayObject> {
                       std::shared_ptr<model::hero::Spell> spell;
                       if (!args.empty()) {
                           if (const auto* p = std::any_cast<std::shared_ptr<model::hero::Spell>>(&args[0])) spell = *p;
                       }
                       // A missing or differently typed argument leaves spell null, and create
                       // then throws; the registration of Icon returns an empty group instead.
                       return Simple::create(spell);
                   });

}  // namespace game::view::element::spell
