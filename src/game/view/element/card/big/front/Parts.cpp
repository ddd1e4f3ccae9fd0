// The parts of the big card front.
#include <algorithm>

#include "game/view/element/card/Support.h"
#include "game/view/element/card/big/front/Damage.h"
#include "game/view/element/card/big/front/Description.h"
#include "game/view/element/card/big/front/Health.h"
#include "game/view/element/card/big/front/Level.h"
#include "game/view/element/card/big/front/Mana.h"
#include "game/view/element/card/big/front/MaxInDeck.h"
#include "game/view/element/card/big/front/Name.h"
#include "game/view/element/card/big/front/Thorns.h"
#include "game/view/element/text/Description.h"

namespace game::view::element::card::big::front {

namespace {
// All part pictures below are loaded from this folder; the trailing slash matters because file
// names are appended directly.
constexpr const char* FOLDER = "game/assets/img/ui/card/big/";

// The 70 x 70 value box: size "bigCardValues", white, centred, outlined black.
std::shared_ptr<core::widget::Text> valueBox(std::optional<double> value, double x, double y) {
    core::widget::TextOptions o;
    o.width = 70;
    o.height = 70;
    o.x = x;
    o.y = y;
    o.fontSize = "bigCardValues";
    o.fontColor = "white";
    o.borderColor = "black";
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    // An absent value is drawn as 0, so a part looks the same for no value and for zero.
    return core::widget::Number::create(value.value_or(0), o);
}

// The name in a box of `width` by 48 at x 50, centred vertically on the 70 high plate.
std::shared_ptr<core::widget::Text> nameText(const std::string& text, double width) {
    core::widget::TextOptions o;
    o.width = width;
    o.height = Name::TEXT_HEIGHT;
    o.x = Name::TEXT_X;
    // (70 - 48) / 2 = 11, so the box spans 11 to 59 on the plate.
    o.y = (70 - Name::TEXT_HEIGHT) / 2.0;
    o.fontSize = "scaling";
    o.fontColor = "darkGrey";
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    return core::widget::Text::create(text, o);
}

// Creates an empty part and, when asked, makes it a w by h snapshot before the caller inserts any
// children. With `snapshot` false the size is not used, which is why the plain groups pass 0, 0.
template <class T>
std::shared_ptr<T> part(bool snapshot, double w, double h) {
    auto p = platform::makeDisplayObject<T>();
    if (snapshot) p->makeSnapshot(w, h);
    return p;
}
}  // namespace

std::shared_ptr<Mana> Mana::create(std::optional<double> value) {
    auto p = part<Mana>(true, 92, 90);
    p->insert(image(std::string(FOLDER) + "mana.png", 92, 90));
    // The box centre lies at 12 + 35 = 47 and 11 + 35 = 46, one point right of and below the
    // middle of the 92 x 90 picture.
    p->text = valueBox(value, 12, 11);
    p->insert(p->text);
    return p;
}

std::shared_ptr<Damage> Damage::create(std::optional<double> value, bool isSnapshot) {
    auto p = part<Damage>(isSnapshot, 103, 105);
    p->insert(image(std::string(FOLDER) + "damage.png", 103, 105));
    // The box centre is at y 22 + 35 = 57 while the picture's middle is at 52.5, so the number
    // sits 4.5 points low.
    p->text = valueBox(value, 16, 22);
    p->insert(p->text);
    return p;
}

std::shared_ptr<Health> Health::create(std::optional<double> value) {
    auto p = part<Health>(false, 0, 0);
    p->insert(image(std::string(FOLDER) + "health.png", 111, 102));
    // Centres the 70 x 70 box on the picture, at x 20.5 and y 16.
    p->text = valueBox(value, (111 - 70) / 2.0, (102 - 70) / 2.0);
    p->insert(p->text);
    return p;
}

std::shared_ptr<Thorns> Thorns::create(std::optional<double> value) {
    auto p = part<Thorns>(true, 110, 110);
    p->insert(image(std::string(FOLDER) + "thorns.png", 110, 110));
    p->text = valueBox(value, 20, 20);
    p->insert(p->text);
    return p;
}

std::shared_ptr<Level> Level::create(std::optional<double> level) {
    auto p = part<Level>(true, 128, 124);
    p->insert(image(std::string(FOLDER) + "level.png", 128, 124));
    core::widget::TextOptions o;
    o.width = 128;
    o.fontSize = "bigCardValues";
    o.fontColor = "yellow";
    o.horizontalAlign = "center";
    // Unlike the value boxes, this one sets no height or vertical alignment, so y places the
    // number: 0.58 * 124 = 71.92.
    o.y = 0.58 * 124;
    p->text = core::widget::Number::create(level.value_or(0), o);
    p->insert(p->text);
    return p;
}

std::shared_ptr<MaxInDeck> MaxInDeck::create(std::optional<double> value) {
    auto p = part<MaxInDeck>(true, 86, 70);
    p->insert(image(std::string(FOLDER) + "maxInDeck.png", 86, 70));
    core::widget::TextOptions o;
    o.width = 70;
    o.height = 70;
    // x 8 centres the 70 wide box in 86; y 2 shifts it two points below the centre.
    o.x = 8;
    o.y = 2;
    o.fontSize = "header1";
    o.fontColor = "black";
    o.borderColor = "black";
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    p->text = core::widget::Number::create(value.value_or(0), o);
    p->insert(p->text);
    return p;
}

std::shared_ptr<Name> Name::create(const std::string& text, double width) {
    auto p = part<Name>(true, 383, 70);
    p->insert(image(std::string(FOLDER) + "name.png", 383, 70));
    // A width above 240 is cut to 240, so the box ends at x 290 at the furthest.
    p->text = nameText(text, std::min(width, TEXT_WIDTH));
    p->insert(p->text);
    return p;
}

// Only ever narrows the box. After fitTo(180) a call with 200 returns early, and the name stays at
// 180.
void Name::fitTo(double width) {
    width = std::min(width, TEXT_WIDTH);
    if (!text || text->options.width <= width) return;
    // The new text is built first because it reads its string from the old one, which is then
    // removed and replaced.
    auto fitted = nameText(text->text, width);
    text->removeSelf();
    text = fitted;
    insert(text);
    // create() makes the name a snapshot, so the swapped text needs a redraw to show.
    refresh();
}

std::shared_ptr<Description> Description::create(const std::shared_ptr<model::Card>& model) {
    auto p = part<Description>(false, 0, 0);
    p->insert(image(std::string(FOLDER) + "description.png", 440, 239));
    auto text = text::Description::create(model, 24, 383, 200);
    // Centres the 383 x 200 text box in the 440 x 239 frame, at x 28.5 and y 19.5.
    text->x = (440 - 383) / 2.0;
    text->y = (239 - 200) / 2.0;
    p->text = text;
    p->insert(text);
    return p;
}

}  // namespace game::view::element::card::big::front
