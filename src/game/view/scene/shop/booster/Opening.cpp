/*
 * Plays a bought pack as one chain: onShow fetches the card records through the handle in the
 * params and builds the pack and hidden slots, the end of the pack's animation leads to
 * afterOpening, which sends a card to each filled slot, and a tap on a slot ends in reveal and its
 * overlay. The steps run from timers and callbacks, so they hold the scene weakly and look it up
 * again before going on. The taps share cardToRevealIndex, which picks the record; the tapped slot
 * only decides where the overlay starts. An empty booster and the last reveal both redirect to the
 * booster shop.
 */
#include "game/view/scene/shop/booster/Opening.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/widget/Text.h"
#include "game/controller/Tutorial.h"
#include "game/model/Translate.h"
#include "game/view/component/shop/booster/Pack.h"
#include "game/view/effect/Features.h"
#include "game/view/element/card/big/Back.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::view::scene::shop::booster {

ORV_REGISTER_CLASS("game.view.scene.shop.booster.Opening", core::application::view::Scene,
                   [] { return std::make_shared<Opening>(); });

std::shared_ptr<Card> Card::create(OnTouch onTouch) {
    auto c = platform::makeDisplayObject<Card>();
    c->onTouch = std::move(onTouch);
    c->xScale = c->yScale = 0.5;
    auto back = element::card::big::Back::create();
    c->insert(back);
    const auto b = back->contentBounds();
    auto area = platform::Rect::create(b.width(), b.height());
    // Nearly transparent and inserted above the back, so the back stays visible while this
    // rectangle takes the taps.
    area->alpha = 0.01;
    c->insert(area);
    // The card owns the handler and the handler owns this listener, so a strong reference here
    // would keep the card alive for good.
    std::weak_ptr<Card> weak = c;
    c->touchHandler = std::make_unique<core::TouchHandler>(area);
    c->touchHandler->addTouchListener("onTap", [weak](const core::TouchEvent&) {
        auto s = weak.lock();
        // A second tap within the 200 ms before removal, or a tap on a slot still waiting for its
        // card, is swallowed without using up a record.
        if (!s || s->tapped || !s->isVisible) return true;
        s->tapped = true;
        const auto at = s->localToContent(0, 0);
        if (s->onTouch) s->onTouch(at.x, at.y, s->xScale);
        std::weak_ptr<platform::DisplayObject> w = s;
        platform::runtime().timers().performWithDelay(200, [w](const platform::TimerEvent&) {
            if (auto o = w.lock()) o->removeSelf();
        });
        return true;
    });
    return c;
}

Opening::Opening() : AbstractWithBars(SCENE_NAME, {{"background", "citysubscreen"}, {"title", false}}) {
    // The lambda reads cards when it is called, so it sees the slots filled by onShow and the gaps
    // left by reveal.
    extendTutorialData({{"cards", [this] { return core::helper::tutorialHelper::TutorialMember(cards); }}});
}

void Opening::onShow(const platform::SceneEvent& event) {
    AbstractWithBars::onShow(event);
    // Showing the scene again keeps the pack, the slots and the reveal count of the first time.
    if (opened) return;
    opened = true;
    shownParams = event.params.is_object() ? event.params : nlohmann::json::object();
    // Without a valid handle cardInfos stays empty, and afterOpening then takes the player back to
    // the shop.
    if (auto source = overlay::general::typedCallbackOf<CardInfos>(shownParams, "cards")) cardInfos = source();
    // A booster holds three cards; the inventory took every record, the scene shows the first three.
    if (cardInfos.size() > SLOTS) {
        core::helper::debug::print("booster opening: " + std::to_string(cardInfos.size()) + " cards came, the first " +
                                   std::to_string(SLOTS) + " are shown");
        cardInfos.resize(SLOTS);
    }
    const auto& display = platform::Display::current();
    const double cx = display.contentWidth() / 2, cy = display.contentHeight() / 2;

    auto hintText = core::widget::Text::create(model::translate("booster", "revealHint"), {.fontSize = "header1", .fontColor = "beige"});
    hintText->x = cx - hintText->contentWidth() / 2;
    hintText->y = display.contentHeight() - 120 - hintText->contentHeight();
    // Stays hidden until afterOpening fades it in, because there is nothing to tap before the
    // cards lie in their slots.
    hintText->alpha = 0;
    view()->insert(hintText);
    hint = hintText;

    std::optional<double> id;
    if (auto it = shownParams.find("booster"); it != shownParams.end() && it->is_number()) id = it->get<double>();
    pack = component::shop::booster::Pack::create(id);
    const auto b = pack->contentBounds();
    pack->x = cx - b.width() / 2;
    pack->y = cy - b.height() / 2;
    view()->insert(pack);

    std::weak_ptr<Opening> weak = std::static_pointer_cast<Opening>(shared_from_this());
    const std::size_t slots = cardInfos.size();
    // The list has SLOTS entries even for a short booster, so afterOpening can index slots 1 to 3
    // directly. With two records cards[2] stays null.
    cards.assign(SLOTS, nullptr);
    for (std::size_t n = 1; n <= slots; ++n) {
        auto slot = Card::create([weak, n](double x, double y, double scale) {
            if (auto s = weak.lock()) s->reveal(int(n), x, y, scale);
        });
        // The slots stand 300 apart: with a content width of 1024, cx is 512 and they get x = 100,
        // 400 and 700.
        slot->x = cx - 412 + double(n - 1) * 300;
        slot->y = 200;
        // Shown only when the card flying out of the pack arrives, and a hidden slot ignores taps.
        slot->isVisible = false;
        view()->insert(slot);
        cards[n - 1] = slot;
    }
    pack->animateOpening([weak] {
        if (auto s = weak.lock(); s && s->pack) s->afterOpening();
    });
    if (auto tutorial = controller::Tutorial::ofGame()) tutorial->customTrigger("onCardOpeningCreated");
}

void Opening::afterOpening() {
    platform::TransitionParams fade;
    fade.properties = {{"alpha", 0}};
    fade.time = 200;
    platform::runtime().transitions().to(pack->cover, fade);
    // The cover's centre is converted to screen coordinates because the explosion goes into the
    // scene's view, not into the pack.
    const auto centre = pack->cover->localToContent(component::shop::booster::Pack::COVER_WIDTH / 2,
                                                    component::shop::booster::Pack::COVER_HEIGHT / 2);
    auto explosion = effect::booster::Explosion::create(centre.x - 20, centre.y - 20);
    view()->insert(explosion);
    explosion->run({});
    std::weak_ptr<Opening> weak = std::static_pointer_cast<Opening>(shared_from_this());
    // Fires halfway through the 200 ms fade of the cover, so the cards start to leave while the
    // burst is running.
    platform::runtime().timers().performWithDelay(100, [weak](const platform::TimerEvent&) {
        auto s = weak.lock();
        if (!s || !s->pack || !s->view()) return;
        // Nothing to reveal: back to the shop once the pack has burst.
        if (s->cardInfos.empty()) {
            if (auto a = core::gameApplication(); a && a->view) a->view->redirect("selection.shop.booster");
            return;
        }
        platform::TransitionParams h;
        h.properties = {{"alpha", 0.7}};
        h.time = 400;
        h.delay = 400;
        if (s->hint) platform::runtime().transitions().to(s->hint, h);
        // Slot 2 comes last because its step also ends the pack, which the flights to 1 and 3
        // start from.
        for (int n : {1, 3, 2}) {
            auto slot = s->cards[n - 1];
            if (!slot) {
                // With a single record slot 2 is null and has no flight to wait for, so the pack
                // is removed here.
                if (n == 2) s->pack->removeSelf();
                continue;
            }
            std::weak_ptr<Card> weakSlot = slot;
            s->pack->animatePositioningCard(n, slot->x + 4, slot->y, s->view(), [weak, weakSlot, n] {
                // The real, tappable slot takes over from the flying card at the end of the
                // flight.
                if (auto sl = weakSlot.lock()) sl->isVisible = true;
                if (n != 2) return;
                if (auto o = weak.lock(); o && o->pack) {
                    o->pack->removeSelf();
                    o->pack = nullptr;
                }
            });
        }
    });
}

// Records come out in booster order whatever slot is tapped: tapping slot 3 first reveals record 1
// and empties cards[2].
void Opening::reveal(int slot, double x, double y, double scale) {
    if (cardToRevealIndex < 1 || cardToRevealIndex > static_cast<int>(cardInfos.size())) return;
    const auto info = cardInfos[cardToRevealIndex - 1];
    ++cardToRevealIndex;
    if (slot >= 1 && slot <= static_cast<int>(cards.size())) cards[slot - 1] = nullptr;
    auto app = core::gameApplication();
    if (!app || !app->view) return;
    std::weak_ptr<Opening> weak = std::static_pointer_cast<Opening>(shared_from_this());
    // Runs after each reveal but leaves only after the last: with three records the index is 4
    // once the third card is tapped, and 4 is past the count.
    auto afterReveal = [weak] {
        auto s = weak.lock();
        if (!s || s->cardToRevealIndex <= static_cast<int>(s->cardInfos.size())) return;
        if (auto a = core::gameApplication(); a && a->view) a->view->redirect("selection.shop.booster");
    };
    core::application::layer::OverlayOptions o;
    o.params = {{"index", slot}, {"startX", x}, {"startY", y}, {"startScale", scale}};
    o.params["info"] = overlay::general::typedCallbackParam(
        std::function<controller::BoosterCardInfo()>([info] { return info; }));
    o.params["afterReveal"] = overlay::general::callbackParam(afterReveal);
    app->view->showOverlay("booster.RevealCard", o);
}

void Opening::onDestroy(const platform::SceneEvent& event) {
    // The params were kept from onShow so that the handle of the card callback can be given back
    // when the scene goes.
    overlay::general::releaseCallbacks(shownParams, {"cards"});
    AbstractWithBars::onDestroy(event);
}

}  // namespace game::view::scene::shop::booster
