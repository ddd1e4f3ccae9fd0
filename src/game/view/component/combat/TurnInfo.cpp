/*
 * Shows one of two banners through a chain of a grow tween, a hold timer and a shrink tween, each
 * step started by the end of the one before. All three share one tag, so cancelling it in the
 * transitions and the timer breaks the chain at any point. The caller's callback waits in
 * `pending_` rather than in the chain, so a new banner can still run it after the old chain is
 * cancelled, and removal can drop it.
 */
#include "game/view/component/combat/TurnInfo.h"

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/combat/Support.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat {

namespace {
// One name gives both files: the picture and the mask that shapes it.
std::shared_ptr<platform::Image> banner(const std::string& name) {
    auto img = element::card::image("game/assets/img/combat/" + name + ".jpg", TurnInfo::WIDTH, TurnInfo::HEIGHT);
    img->setMask("game/assets/img/combat/" + name + "_mask.jpg");
    return img;
}
}  // namespace

std::shared_ptr<TurnInfo> TurnInfo::create() {
    auto t = platform::makeDisplayObject<TurnInfo>();
    t->tag_ = core::helper::generateId();
    t->self_ = banner("turnInfo_self");
    t->enemy_ = banner("turnInfo_enemy");
    t->insert(t->self_);
    t->insert(t->enemy_);
    // Invisible until the first grow tween raises it.
    t->alpha = 0;
    return t;
}

void TurnInfo::showSelf(std::function<void()> callback) {
    self_->isVisible = true;
    enemy_->isVisible = false;
    show(element::card::translate("combat", "yourTurn"), std::move(callback));
}

void TurnInfo::showEnemy(std::function<void()> callback) {
    self_->isVisible = false;
    enemy_->isVisible = true;
    show(element::card::translate("combat", "enemyTurn"), std::move(callback));
}

// Keeps the banner's middle fixed while its size changes, by moving the top left corner: at scale
// 0.01 it lies 2.6 left of the centre point and 1.12 above it, at scale 1 it lies 260 and 112
// away.
void TurnInfo::placeAtScale(double scale) {
    xScale = yScale = scale;
    x = element::combat::contentCenterX() - WIDTH / 2 * scale;
    y = element::combat::contentCenterY() - 50 - HEIGHT / 2 * scale;
}

void TurnInfo::show(const std::string& content, std::function<void()> callback) {
    platform::runtime().transitions().cancelTag(tag_);
    core::timer().cancel(tag_);
    // Emptied before the call, so the earlier callback runs once at most. The old chain is
    // cancelled above, so it cannot later fire the new callback too early.
    if (auto earlier = std::exchange(pending_, nullptr)) earlier();
    pending_ = std::move(callback);

    if (text_) text_->removeSelf();
    core::widget::TextOptions o;
    o.x = 110;
    o.y = 80;
    o.width = 290;
    o.height = 65;
    o.multiline = true;
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    o.fontColor = "black";
    o.fontSize = "header1";
    o.borderColor = "black";
    text_ = core::widget::Text::create(content, o);
    insert(text_);

    // Position and scale start afresh, but alpha is left alone: a banner replaced halfway grows on
    // from the opacity it had.
    placeAtScale(START_SCALE);
    toFront();
    const double cx = element::combat::contentCenterX(), cy = element::combat::contentCenterY() - 50;
    std::weak_ptr<TurnInfo> weak = std::static_pointer_cast<TurnInfo>(shared_from_this());
    platform::TransitionParams grow;
    grow.properties = {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}, {"x", cx - WIDTH / 2}, {"y", cy - HEIGHT / 2}};
    grow.time = GROW_MS;
    grow.tag = tag_;
    grow.onComplete = [weak] {
        auto s = weak.lock();
        // The hold must not begin for a banner that was removed while growing.
        if (!s || s->isRemoved()) return;
        core::timer().performWithDelay(
            HOLD_MS,
            [weak](const platform::TimerEvent&) {
                auto s = weak.lock();
                if (!s || s->isRemoved()) return;
                const double cx = element::combat::contentCenterX(), cy = element::combat::contentCenterY() - 50;
                platform::TransitionParams shrink;
                shrink.properties = {{"xScale", START_SCALE}, {"yScale", START_SCALE}, {"alpha", 0},
                                     {"x", cx - WIDTH / 2 * START_SCALE}, {"y", cy - HEIGHT / 2 * START_SCALE}};
                shrink.time = SHRINK_MS;
                shrink.tag = s->tag_;
                shrink.onComplete = [weak] {
                    auto s = weak.lock();
                    if (!s) return;
                    // Cleared before it is called, so the callback may itself show the next banner
                    // and set a new `pending_`.
                    if (auto cb = std::exchange(s->pending_, nullptr)) cb();
                };
                platform::runtime().transitions().to(s, shrink);
            },
            1, s->tag_);
    };
    platform::runtime().transitions().to(shared_from_this(), grow);
}

void TurnInfo::onRemove() {
    // Dropped first, so nothing during the teardown can run it.
    pending_ = nullptr;
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag_);
    core::timer().cancel(tag_);
    if (self_) self_->removeSelf();
    if (enemy_) enemy_->removeSelf();
    if (text_) text_->removeSelf();
    Group::onRemove();
}

}  // namespace game::view::component::combat
