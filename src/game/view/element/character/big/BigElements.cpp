// The big hero picture, its name plate and level badge, and the big hero.
#include <any>

#include "core/ClassRegistry.h"
#include "core/animator/Animator.h"
#include "core/ProgrammingError.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/character/Big.h"
#include "game/view/element/character/Paths.h"
#include "game/view/element/character/big/ImageWithoutCard.h"
#include "game/view/element/character/big/Level.h"

namespace game::view::element::character {

namespace big {

// The hero is checked before anything is made, because build reads model_ without a check of its
// own. Building is a separate step after construction since build may call shared_from_this(),
// which needs an object already owned by a shared pointer.
std::shared_ptr<Image> Image::create(std::shared_ptr<model::Hero> model, const std::string& viewingDirection,
                                     bool isSnapshot, bool hasDetailView) {
    if (!model) throw core::ProgrammingError("character.big.Image: a hero model is required");
    auto img = platform::makeDisplayObject<Image>();
    img->model_ = std::move(model);
    img->build(viewingDirection, isSnapshot, hasDetailView, true);
    return img;
}

std::shared_ptr<ImageWithoutCard> ImageWithoutCard::create(std::shared_ptr<model::Hero> model,
                                                           const std::string& viewingDirection, bool isSnapshot,
                                                           bool hasDetailView) {
    if (!model) throw core::ProgrammingError("character.big.ImageWithoutCard: a hero model is required");
    auto img = platform::makeDisplayObject<ImageWithoutCard>();
    img->model_ = std::move(model);
    // The final false leaves out the card background; portrait and frame keep the same places in
    // the 447 x 714 area.
    img->build(viewingDirection, isSnapshot, hasDetailView, false);
    return img;
}

// Inserts from back to front: the background if asked for, the portrait, then the frame over it.
// The portrait starts at (40, 70) and measures 354 x 590, so it ends at (394, 660). Only the exact
// text "left" mirrors it; other directions leave it as loaded.
void Image::build(const std::string& viewingDirection, bool isSnapshot, bool hasDetailView, bool withCard) {
    if (isSnapshot) makeSnapshot(WIDTH, HEIGHT);
    if (withCard) insert(card::image("game/assets/img/ui/card/big/background.png", WIDTH, HEIGHT));
    portrait = card::loadedImage(portraitPath(model_->type, static_cast<double>(model_->id), "big", "jpg"), 354, 590, 40, 70);
    if (viewingDirection == "left") {
        // Mirrored in place: the flipped picture keeps its box.
        portrait->xScale = -1;
        // With a scale of -1 the picture extends leftwards from its x, so x moves to the right
        // edge: it runs from 394 back to 40.
        portrait->x = 40 + 354;
    }
    insert(portrait);
    insert(card::image("game/assets/img/ui/character/big/legend_frame.png", WIDTH, HEIGHT));
    if (hasDetailView) {
        touchHandler_ = std::make_shared<core::TouchHandler>(shared_from_this());
        // The image owns the handler and the handler keeps this listener, so a shared pointer
        // captured here would form a cycle and the image would never be freed.
        std::weak_ptr<Image> weak = std::static_pointer_cast<Image>(shared_from_this());
        touchHandler_->addTouchListener("onHold", [weak](const core::TouchEvent&) {
            auto self = weak.lock();
            // Someone may still hold an image that has left the display, so being alive is not
            // enough: a removed one must not open the overlay either.
            if (!self || self->isRemoved()) return false;
            // The middle of the picture, (223.5, 357) in its own coordinates, turned into screen
            // coordinates as the overlay's start point.
            const platform::Point c = self->localToContent(WIDTH / 2, HEIGHT / 2);
            card::showGameOverlay(DETAIL_OVERLAY, {{"model", card::modelRef(self->model_)}, {"startX", c.x}, {"startY", c.y}},
                                  true, 0);
            return true;
        });
    }
}

void Image::onRemove() {
    // The handler exists only when the image was built with a detail view, hence the check.
    if (touchHandler_) touchHandler_->removeTouchListener("onHold");
    SnapshotOrGroup::onRemove();
}

std::shared_ptr<Name> Name::create(const std::shared_ptr<model::Hero>& model) {
    if (!model) throw core::ProgrammingError("character.big.Name: a hero model is required");
    auto n = platform::makeDisplayObject<Name>();
    n->insert(card::image("game/assets/img/ui/character/name/background.png", WIDTH, HEIGHT));
    core::widget::TextOptions o;
    o.width = 260;
    o.height = 40;
    // Centres the 260 wide text on the plate: (433 - 260) / 2 = 86.5. Vertically, 15 above and
    // below the 40 high text fill the 70.
    o.x = (WIDTH - 260) / 2;
    o.y = 15;
    o.fontSize = "header2";
    o.fontColor = "black";
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    n->text = core::widget::Text::create(heroName(*model), o);
    n->insert(n->text);
    return n;
}

std::shared_ptr<Level> Level::create(const std::shared_ptr<model::Hero>& model) {
    if (!model) throw core::ProgrammingError("character.big.Level: a hero model is required");
    auto l = platform::makeDisplayObject<Level>();
    l->insert(card::image("game/assets/img/ui/character/level/background.png", 57, 46));
    core::widget::TextOptions o;
    o.width = 30;
    o.height = 30;
    // Dividing by 2.0 keeps the half that integer division would drop: 27 / 2.0 - 1 = 12.5. The
    // next line gives 16 / 2.0 - 2 = 6, so the number sits slightly left of and above the badge's
    // centre.
    o.x = (57 - 30) / 2.0 - 1;
    o.y = (46 - 30) / 2.0 - 2;
    o.fontSize = "header3";
    o.fontColor = "beige";
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    // A hero without a level shows 0. The value is read once, here.
    l->text = core::widget::Number::create(model->level.get().value_or(0), o);
    l->insert(l->text);
    return l;
}

}  // namespace big

// Uses the image's defaults, so this hero is neither a snapshot nor does it open the detail on a
// hold.
std::shared_ptr<Big> Big::create(std::shared_ptr<model::Hero> model, const std::string& viewingDirection) {
    if (!model) throw core::ProgrammingError("character.Big: a hero model is required");
    auto b = platform::makeDisplayObject<Big>();
    b->image = big::Image::create(model, viewingDirection);
    b->name = big::Name::create(model);
    // The picture is wider than the plate, so its x is (433 - 447) / 2 = -7; both then share one
    // centre line while the plate stays at x 0.
    b->image->x = (big::Name::WIDTH - big::Image::WIDTH) / 2;
    b->name->y = 35;
    b->insert(b->image);
    b->insert(b->name);
    return b;
}

namespace {
// The pointer form of any_cast gives null instead of throwing when the type differs. The stored
// type must match exactly: a shared pointer to another class counts as no hero.
std::shared_ptr<model::Hero> heroArgument(const core::animator::ClassArguments& args, std::size_t i) {
    if (i >= args.size()) return nullptr;
    if (const auto* h = std::any_cast<std::shared_ptr<model::Hero>>(&args[i])) return *h;
    return nullptr;
}
// Text may arrive as a std::string or as a JSON string; a missing argument or another type gives
// the fallback.
std::string textArgument(const core::animator::ClassArguments& args, std::size_t i, const std::string& fallback) {
    if (i >= args.size()) return fallback;
    if (const auto* s = std::any_cast<std::string>(&args[i])) return *s;
    if (const auto* j = std::any_cast<nlohmann::json>(&args[i]); j && j->is_string()) return j->get<std::string>();
    return fallback;
}
}  // namespace

// Built by animator layouts (asset type "class") with their argument lists.
ORV_REGISTER_CLASS("game.view.element.character.Big", platform::DisplayObject,
                   [](const std::vector<std::any>& args) -> std::shared_ptr<platform::DisplayObject> {
                       // A missing or mistyped hero becomes null here and ends as the
                       // ProgrammingError of Big::create; a missing direction just means "right".
                       return Big::create(heroArgument(args, 0), textArgument(args, 1, "right"));
                   });
ORV_REGISTER_CLASS("game.view.element.character.big.Level", platform::DisplayObject,
                   [](const std::vector<std::any>& args) -> std::shared_ptr<platform::DisplayObject> {
                       return big::Level::create(heroArgument(args, 0));
                   });

}  // namespace game::view::element::character
