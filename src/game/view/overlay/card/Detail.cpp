/*
 * Grows a big card and its ability call-outs from a given screen point to the middle of the screen
 * and shrinks them back on a tap. onCreate builds the whole picture small and invisible in
 * detailGroup, onShow starts the opening, onTap turns it round, and onHide takes the group off the
 * screen. The group doubles as the sign that a model was found: without one it stays null and
 * onShow closes the overlay at once. Opening and closing share transitionTag, so either can be
 * cancelled through it, and hiding keeps a second closing from starting.
 */
#include "game/view/overlay/card/Detail.h"

#include <algorithm>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "game/controller/Tutorial.h"
#include "game/view/element/card/Support.h"
#include "game/view/overlay/card/detail/DetailCallout.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::overlay::card {

ORV_REGISTER_CLASS("game.view.overlay.card.Detail", core::application::layer::Overlay,
                   [] { return std::make_shared<Detail>(); });

Detail::Detail() : transitionTag(core::helper::generateId()) {
    options.closeButton = true;
    options.backgroundAlpha = 0.7;
    // The getter reads bigCard when it is called, so it may be registered here although the card
    // is built later in onCreate.
    extendTutorialData({{"card", [this]() -> core::helper::tutorialHelper::TutorialMember { return bigCard; }}});
}

void Detail::onCreate(OverlayEvent& event) {
    Abstract::onCreate(event);
    const auto& params = event.params;
    model = element::card::resolveModelAs<model::Card>(params.value("model", nlohmann::json()));
    startX = params.value("startX", 0.0);
    startY = params.value("startY", 0.0);
    if (!model) return;
    detailGroup = platform::Group::create();
    detailGroup->x = startX;
    detailGroup->y = startY;
    detailGroup->alpha = 0;
    // The group starts at a tenth of its size, the same scale and point that onTap shrinks it back
    // to.
    detailGroup->xScale = detailGroup->yScale = 0.1;
    bigCard = element::card::Big::create(model);
    detailGroup->insert(bigCard);
    const auto& infos = model->getSkillInfos();
    double y = 0;
    int count = 0;
    if (infos.is_array())
        for (const auto& info : infos) {
            // The count goes up for inserted call-outs alone, so an entry that is not a string
            // uses up none of the six places.
            if (count == MAX_LIST_ITEMS) break;
            if (!info.is_string()) continue;
            auto callout = detail::DetailCallout::create(info.get<std::string>());
            // With a box 447 wide this gives x = -457, which leaves a gap of 10 between the box's
            // right edge and the group's origin.
            callout->x = -10 - detail::DetailCallout::BOX_WIDTH;
            callout->y = y;
            // Boxes 105 high with a gap of 10 stand 115 apart, so the first three lie at y 0, 115
            // and 230.
            y += detail::DetailCallout::BOX_HEIGHT + 10;
            detailGroup->insert(callout);
            ++count;
        }
    view->insert(detailGroup);
}

void Detail::onShow(const OverlayEvent&) {
    if (!detailGroup) {
        closeOverlay();
        return;
    }
    const auto& display = platform::Display::current();
    std::weak_ptr<Detail> weak = std::static_pointer_cast<Detail>(shared_from_this());
    platform::TransitionParams p;
    // The group's origin goes just left of the middle, with the call-outs at negative x. On a
    // screen 960 wide it rests at 470 and the boxes span 13 to 460.
    p.properties = {{"x", display.contentWidth() / 2 - 10},
                    {"y", display.contentHeight() / 2 - detailGroup->height() / 2},
                    {"xScale", 1},
                    {"yScale", 1},
                    {"alpha", 1}};
    p.time = MOVE_MS;
    p.delay = SHOW_DELAY_MS;
    p.transition = "outBack";
    p.tag = transitionTag;
    p.onComplete = [weak] {
        auto self = weak.lock();
        // A tap during the opening sets hiding, and then neither the flag nor the tutorial trigger
        // may follow.
        if (!self || self->hiding) return;
        self->detailsShown = true;
        if (auto tutorial = controller::Tutorial::ofGame()) tutorial->customTrigger("cardDetailsShown");
    };
    platform::runtime().transitions().to(detailGroup, p);
}

bool Detail::onTap(const core::TouchEvent&) {
    if (hiding || !detailGroup) return true;
    hiding = true;
    auto& transitions = platform::runtime().transitions();
    // The opening may still be running or waiting out its delay; left alone it would pull the same
    // properties against the closing.
    transitions.cancelTag(transitionTag);
    std::weak_ptr<Detail> weak = std::static_pointer_cast<Detail>(shared_from_this());
    platform::TransitionParams p;
    p.properties = {{"x", startX}, {"y", startY}, {"xScale", 0.1}, {"yScale", 0.1}, {"alpha", 0}};
    p.time = MOVE_MS;
    p.transition = "inBack";
    p.tag = transitionTag;
    p.onComplete = [weak] {
        if (!weak.lock()) return;
        const auto& game = core::gameApplication();
        if (game && game->view) {
            core::application::layer::OverlayOptions o;
            // The shrinking has already been the visible closing, so the overlay is hidden with no
            // further time.
            o.time = 0;
            game->view->hideOverlay(std::move(o));
        }
    };
    transitions.to(detailGroup, p);
    return true;
}

// The transitions are cancelled before the group they move is removed, and the base class gets the
// callback last. The reset also makes a later onTap return early.
void Detail::onHide(const OverlayEvent& event, const std::function<void()>& callback) {
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(transitionTag);
    if (detailGroup) detailGroup->removeSelf();
    detailGroup.reset();
    Abstract::onHide(event, callback);
}

}  // namespace game::view::overlay::card
