/*
 * Shows one booster pack enlarged, with a text about its card levels. onCreate places the pack
 * small and transparent at the start point, onShow flies it to its target and then fades the text
 * in. A tap plays this backwards and finally hides the overlay. All steps share one transition
 * tag, and the hiding flag keeps the closing sequence from starting twice.
 */
#include "game/view/overlay/booster/Detail.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "game/model/Shop.h"
#include "game/view/component/shop/booster/Pack.h"
#include "game/view/element/screenInfo/InfoTextBox.h"
#include "lobby/Application.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::overlay::booster {

ORV_REGISTER_CLASS("game.view.overlay.booster.Detail", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Detail>(); });

namespace {
std::string lobbyText(const std::string& category, const std::string& key, const nlohmann::json& params) {
    if (auto lobbyApp = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication()); lobbyApp && lobbyApp->loca)
        return lobbyApp->loca->get(category, key, params);
    // Without the lobby's texts the key itself appears between stars, as in *description*.
    return "*" + key + "*";
}
}  // namespace

Detail::Detail() = default;

void Detail::onCreate(OverlayEvent& event) {
    const auto& params = event.params;
    // The object's address makes the tag its own, so cancelling by tag leaves other overlays'
    // transitions running.
    tag = "booster.Detail." + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    // A missing or non-numeric parameter counts as 0.
    auto number = [&params](const char* key) {
        auto it = params.is_object() ? params.find(key) : params.end();
        return params.is_object() && it != params.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    startX = number("startX");
    startY = number("startY");
    if (auto app = core::gameApplication(); app && params.is_object() && params.contains("model") && params["model"].is_number()) {
        if (auto shop = app->getModel<game::model::Shop>("shop"))
            for (const auto& offer : shop->booster)
                if (offer->id && *offer->id == params["model"].get<double>()) model = offer;
    }
    pack = component::shop::booster::Pack::create(model ? model->id : std::nullopt);
    // Measured before scaling, because the later formulas multiply the full size by the scale
    // themselves.
    const auto b = pack->contentBounds();
    packWidth = b.width();
    packHeight = b.height();
    pack->alpha = 0;
    pack->xScale = pack->yScale = PACK_START_SCALE;
    // Centres the shrunken pack on the start point: at a scale of 0.5, a pack 200 wide would begin
    // 50 points left of it.
    pack->x = startX - packWidth * PACK_START_SCALE / 2;
    pack->y = startY - packHeight * PACK_START_SCALE / 2;
    const auto& display = platform::Display::current();
    // Must agree with the target in onShow, since the text box is placed beside the pack's final
    // position, at its right edge and half its height.
    const double targetX = display.contentWidth() / 2 - 400, targetY = display.contentHeight() / 2 - packHeight / 2;
    element::screenInfo::InfoTextBoxOptions o;
    o.textMessage = lobbyText("booster", "description",
                              {{"minLevel", model ? model->cardLevelMin : 0}, {"maxLevel", model ? model->cardLevelMax : 0}});
    o.textConfig = "infoBig";
    o.textWidth = 350;
    o.position = {targetX + packWidth, targetY + packHeight / 2};
    o.align = {0, 0.5};
    textBox = element::screenInfo::InfoTextBox::create(o);
    textBox->alpha = 0;
    view->insert(textBox);
    view->insert(pack);
}

void Detail::onShow(const OverlayEvent&) {
    const auto& display = platform::Display::current();
    platform::TransitionParams p;
    p.properties = {{"x", display.contentWidth() / 2 - 400}, {"y", display.contentHeight() / 2 - packHeight / 2},
                    {"xScale", 1}, {"yScale", 1}, {"alpha", 1}};
    p.time = 300;
    p.delay = 100;
    p.transition = "outBack";
    p.tag = tag;
    std::weak_ptr<Detail> weak = std::static_pointer_cast<Detail>(shared_from_this());
    p.onComplete = [weak] {
        auto s = weak.lock();
        // The overlay may be gone when the flight ends, or already closing, and then the text must
        // not fade in.
        if (!s || s->hiding) return;
        platform::TransitionParams f;
        f.properties = {{"alpha", 1}};
        f.time = 200;
        f.tag = s->tag;
        platform::runtime().transitions().to(s->textBox, f);
    };
    platform::runtime().transitions().to(pack, p);
}

bool Detail::onTap(const core::TouchEvent&) {
    // Further taps are consumed without restarting the sequence.
    if (hiding) return true;
    hiding = true;
    // A tap during the opening stops it where it is; the closing transitions go on from there.
    platform::runtime().transitions().cancelTag(tag);
    std::weak_ptr<Detail> weak = std::static_pointer_cast<Detail>(shared_from_this());
    platform::TransitionParams f;
    f.properties = {{"alpha", 0}};
    f.time = 200;
    f.tag = tag;
    // The pack flies back only after the text has faded, so closing takes 200 and then 300
    // milliseconds.
    f.onComplete = [weak] {
        auto s = weak.lock();
        if (!s) return;
        platform::TransitionParams p;
        p.properties = {{"x", s->startX - s->packWidth * PACK_START_SCALE / 2},
                        {"y", s->startY - s->packHeight * PACK_START_SCALE / 2},
                        {"xScale", PACK_START_SCALE}, {"yScale", PACK_START_SCALE}, {"alpha", 0}};
        p.time = 300;
        p.transition = "inBack";
        p.tag = s->tag;
        p.onComplete = [weak] {
            auto app = core::gameApplication();
            // The pack has already faded out, so the overlay goes with time 0. The weak pointer is
            // tested so that nothing is hidden on behalf of an overlay that no longer exists.
            if (weak.lock() && app && app->view) app->view->hideOverlay({.time = 0});
        };
        platform::runtime().transitions().to(s->pack, p);
    };
    platform::runtime().transitions().to(textBox, f);
    return true;
}

void Detail::onDestroy(const OverlayEvent& event) {
    // Transitions are cancelled before their objects are removed, so none is left working on a
    // removed pack or text box.
    platform::runtime().transitions().cancelTag(tag);
    if (pack) pack->removeSelf();
    if (textBox) textBox->removeSelf();
    Abstract::onDestroy(event);
}

}  // namespace game::view::overlay::booster
