/*
 * Builds the opponent's side with its avatar and name plate, and shows the opponent playing a
 * card. A play takes two calls in order: animatePlayCard notes where the hand card stands on the
 * screen, and animatePositionCard flies a face-down copy from there to the field, turns it over
 * and lands it. The copy moves in the view group's coordinates, so screen points are converted at
 * both ends. Each stage starts from the completion of the one before and first checks that the
 * side and the copy still exist.
 */
#include "game/view/component/combat/Enemy.h"

#include <algorithm>

#include "core/AssetLoader.h"
#include "core/helper/errorReport.h"
#include "core/helper/stringHelper.h"
#include "game/model/Combat.h"
#include "game/model/Translate.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/avatar/Enemy.h"
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/combat/spellbar/Abstract.h"
#include "game/view/element/card/Combat.h"
#include "game/view/element/combat/Support.h"
#include "platform/display/Shapes.h"

namespace game::view::component::combat {

std::shared_ptr<Enemy> Enemy::create(const std::shared_ptr<platform::Group>& animationLayer,
                                     const std::shared_ptr<Battlefield>& battlefield,
                                     const std::shared_ptr<model::combat::character::Abstract>& model) {
    auto s = platform::makeDisplayObject<Enemy>();
    s->build(animationLayer, battlefield, model, 2);
    auto avatarView = avatar::Enemy::create(model);
    avatarView->x = 394;
    avatarView->y = 0;
    s->insert(avatarView);
    s->avatar_ = avatarView;
    // The avatar was inserted after the spell bar and so lies above it; this puts the bar back on
    // top before the name plate is added.
    s->getSpellbarView()->toFront();
    s->addNamePlate();
    return s;
}

// A name on the account wins; without one the text comes from the model, or is the generic
// computer name when there is no model. The key is the id padded to four digits, so id 7 is looked
// up as "0007".
std::string Enemy::opponentName(const model::combat::character::Abstract* model, const std::string& accountName) {
    if (!accountName.empty()) return accountName;
    if (!model) return model::translate("combat", "computerOpponent");
    return model::translate(model->type + "Name", core::helper::stringHelper::fillZero(model->id, 4));
}

void Enemy::addNamePlate() {
    auto plate = core::AssetLoader::instance().newImageRect(NAME_PLATE, NAME_PLATE_WIDTH, NAME_PLATE_HEIGHT);
    plate->x = 14;
    plate->y = -4;
    plate->alpha = 0.25;
    insert(plate);
    nameBackground_ = plate;
    core::widget::TextOptions o;
    o.fontSize = "text";
    o.fontColor = "white";
    // The plate reaches past the top edge; the name is centred on the part that shows.
    const double top = std::max(0.0, plate->y);
    o.width = NAME_PLATE_WIDTH;
    o.height = NAME_PLATE_HEIGHT - (top - plate->y);
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    auto m = model();
    name_ = core::widget::Text::create(opponentName(m.get(), model::Combat::instance().enemyAccount.name), o);
    name_->x = plate->x;
    name_->y = top;
    name_->alpha = 0.75;
    insert(name_);
}

// Moves nothing: it records the card's screen position and tilt for animatePositionCard and
// completes at once. A wrong slot records no start but still completes, so the action is not held
// up.
void Enemy::animatePlayCard(int handSlot, int, screen::Done done) {
    auto card = hand_ ? hand_->getCard(handSlot) : nullptr;
    if (!card) {
        core::helper::errorReport::logError("Invalid handSlot " + std::to_string(handSlot), nullptr);
    } else {
        const auto p = card->localToContent(0, 0);
        playStart_ = PlayStart{p.x, p.y, card->rotation};
    }
    if (done) done();
}

void Enemy::animatePositionCard(int field, screen::Done done) {
    auto a = area();
    auto card = a ? a->cardView(field) : nullptr;
    auto cardModel = card ? card->model() : nullptr;
    auto layer = viewGroup();
    if (!card || !cardModel || !layer) {
        // Nothing to fly: the action still goes on.
        core::helper::errorReport::logError("animatePositionCard: no card on field " + std::to_string(field), nullptr);
        if (done) done();
        return;
    }
    // The field card already stands in its place and is measured there; it stays hidden until land
    // shows it again.
    card->alpha = 0;
    card->invalidateContent();
    const auto target = card->localToContent(0, 0);
    const double targetW = card->contentWidth(), targetH = card->contentHeight();
    // Without a recorded start the copy comes from above the screen, straight over the field. The
    // reset keeps one card's start from serving a later card.
    const auto start = playStart_.value_or(PlayStart{target.x, -200, 0});
    playStart_.reset();

    auto copy = element::card::Compact::create(cardModel, false);
    copy->showBack();
    copy->setShadow(true);
    const auto at = layer->contentToLocal(start.x, start.y);
    copy->x = at.x;
    copy->y = at.y;
    copy->rotation = start.rotation;
    copy->xScale = copy->yScale = copy->defaultScale;
    layer->insert(copy);
    flying_ = copy;
    const auto aim = layer->contentToLocal(target.x, target.y);
    const double w = copy->getWidth(), h = copy->getHeight(), scale = copy->defaultScale;
    const double near = scale * POSITION_SCALE;

    std::weak_ptr<Enemy> weak = std::static_pointer_cast<Enemy>(shared_from_this());
    std::weak_ptr<element::card::Compact> weakCopy = copy;
    std::weak_ptr<element::card::Combat> weakCard = card;
    // Lands the copy: the field card shows again, the drop effect plays, then the action goes on.
    auto land = [weak, weakCopy, weakCard, field, done] {
        if (auto c = weakCopy.lock(); c && !c->isRemoved()) c->removeSelf();
        auto s = weak.lock();
        if (!s || s->isRemoved()) return;
        if (auto fieldCard = weakCard.lock()) {
            fieldCard->alpha = 1;
            fieldCard->invalidateContent();
        }
        auto a = s->area();
        if (!a) {
            if (done) done();
            return;
        }
        a->showDropEffect(field, [done] {
            if (done) done();
        });
    };
    // Centres the enlarged copy over the field card, with x and y as its top left corner. For w
    // 100, near 1.5, targetW 100 and aim.x 300, x is 300 - 25 = 275: the copy spans 275 to 425
    // around the card's centre at 350.
    fly(copy, {{"x", aim.x - (w * near - targetW) / 2}, {"y", aim.y - (h * near - targetH) / 2}, {"xScale", near}, {"yScale", near},
               {"rotation", 0}},
        POSITION_MS, "linear",
        [weak, weakCopy, aim, w, h, scale, targetW, targetH, land] {
            auto s = weak.lock();
            auto c = weakCopy.lock();
            if (!s || s->isRemoved() || !c || c->isRemoved()) return;
            element::combat::playSound("K4_Card_Laydown_01");
            c->setShadow(false);
            s->fadeFaceBackground(c, FACE_FADE_DELAY_MS);
            c->flip(FLIP_MS, "fromBottom", [weak, weakCopy, aim, w, h, scale, targetW, targetH, land] {
                auto s = weak.lock();
                auto c = weakCopy.lock();
                if (!s || s->isRemoved() || !c || c->isRemoved()) return;
                const double grown = scale * LAND_SCALE;
                // Taken from the copy as the flip left it, so that growing keeps the centre still.
                // With x 275, w 100 and scale 1.5 the centre is 350; at a grown scale of 2, x
                // becomes 250.
                const double cx = c->x + w * c->xScale / 2, cy = c->y + h * c->yScale / 2;
                s->fly(c, {{"x", cx - w * grown / 2}, {"y", cy - h * grown / 2}, {"xScale", grown}, {"yScale", grown}}, LAND_MS,
                       "linear", [weak, weakCopy, aim, scale, land] {
                           auto s = weak.lock();
                           auto c = weakCopy.lock();
                           if (!s || s->isRemoved() || !c || c->isRemoved()) return;
                           // Back at its default scale the copy needs no centring correction, so
                           // it goes straight to the field card's corner, where land swaps the
                           // two.
                           s->fly(c, {{"x", aim.x}, {"y", aim.y}, {"xScale", scale}, {"yScale", scale}}, LAND_MS, "inCubic", land);
                       });
            });
        },
        POSITION_DELAY_MS);
}

}  // namespace game::view::component::combat
