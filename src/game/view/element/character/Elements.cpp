// The small portrait, the compact tile and the paths of heroes.
#include "core/helper/stringHelper.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/character/Compact.h"
#include "game/view/element/character/Paths.h"
#include "game/view/element/character/Small.h"

namespace game::view::element::character {

// The result also forms translation categories, so an unknown type makes heroName() look in
// "invalidName".
std::string typeFolder(const std::string& type) { return type == "hero" || type == "npc" ? type : "invalid"; }

std::string portraitPath(const std::string& type, double id, const std::string& size, const std::string& ext) {
    return card::idImagePath("game/assets/img/character/" + typeFolder(type) + "/" + size + "/", id, ext);
}

std::string heroName(const model::Hero& hero) {
    return card::translate(typeFolder(hero.type) + "Name", core::helper::stringHelper::fillZero(hero.id));
}

// A missing type or id falls back to hero 1.
std::shared_ptr<Small> Small::create(SmallOptions options) {
    auto s = platform::makeDisplayObject<Small>();
    s->image_ = card::loadedImage(portraitPath(options.type.value_or("hero"), options.id.value_or(1), "small", "png"),
                                  SIZE, SIZE);
    s->insert(s->image_);
    // Tests whether a level was given, not its value, so level 0 is still shown.
    if (options.level) {
        core::widget::TextOptions o;
        o.width = 24;
        o.height = 24;
        o.x = 51;
        o.y = 4;
        o.fontSize = "info";
        o.fontColor = "beige";
        o.horizontalAlign = "center";
        o.verticalAlign = "center";
        s->level_ = core::widget::Number::create(*options.level, o);
        s->insert(s->level_);
    }
    return s;
}

// The folder comes from the type argument and not from the model, which supplies only the id. A
// null model throws before anything is created.
std::shared_ptr<Compact> Compact::create(const std::string& type, const std::shared_ptr<model::Hero>& model) {
    if (!model) throw core::ProgrammingError("character.Compact: a hero model is required");
    auto c = platform::makeDisplayObject<Compact>();
    // Insertion order is drawing order: the background lies lowest, the 110 by 155 portrait sits
    // on it at (20, 23), and the legend frame goes last so that it overlaps the portrait's edges.
    c->insert(card::image("game/assets/img/ui/card/compact/background.png", 144, 197));
    c->portrait = card::image(portraitPath(type, static_cast<double>(model->id), "compact", "jpg"), 110, 155, 20, 23);
    c->insert(c->portrait);
    c->insert(card::image("game/assets/img/ui/character/compact/legend_frame.png", 145, 198, 0, 2));
    return c;
}

}  // namespace game::view::element::character
