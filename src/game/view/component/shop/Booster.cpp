/*
 * Shows one booster offer as a pack with a gold and a premium buy button, and carries a purchase
 * through to the opening scene. Building reads the palace level and the player's resources, which
 * decide the lock and which buttons are active. A press asks the shop controller to buy, and its
 * success callback starts the flight of the pack. From then on the pack belongs to the stage and
 * no longer to this view.
 */
#include "game/view/component/shop/Booster.h"

#include "core/Application.h"
#include "core/TouchHandler.h"
#include "core/application/view/Manager.h"
#include "game/controller/Tutorial.h"
#include "game/model/City.h"
#include "game/model/Inventory.h"
#include "game/model/city/buildings/Abstract.h"
#include "game/view/component/shop/booster/Pack.h"
#include "game/view/element/button/Resource.h"
#include "game/view/overlay/general/Callback.h"
#include "game/view/scene/shop/booster/Opening.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::shop {

namespace {
std::shared_ptr<element::button::Resource> buyButton(double amount, const char* resource, std::function<void()> onPress) {
    element::button::ResourceOptions o;
    o.text = core::widget::Text::numberText(amount);
    o.resource = resource;
    o.color = "green";
    o.size = "middle";
    o.fontColor = "FFd099";
    o.onPress = std::move(onPress);
    return element::button::Resource::create(o);
}
}  // namespace

std::shared_ptr<Booster> Booster::create(std::shared_ptr<model::shop::Booster> offer) {
    auto b = platform::makeDisplayObject<Booster>();
    b->model = std::move(offer);
    // Building must wait until the shared pointer exists, because it calls shared_from_this() for
    // the callbacks.
    b->build();
    return b;
}

void Booster::build() {
    auto app = core::gameApplication();
    if (app) {
        // Each lookup has its own try, so a failing city does not stop the inventory from being
        // read. What fails keeps its default: palace level 0, or no resources, which counts as 0
        // gold and 0 premium below.
        try {
            if (auto city = app->getModel<model::City>("city"))
                if (auto palace = city->getBuilding(1)) palaceLevel = palace->getCurrentLevel();
        } catch (const core::ProgrammingError&) {
        }
        try {
            if (auto inventory = app->getModel<model::Inventory>("inventory")) resources = inventory->resources;
        } catch (const core::ProgrammingError&) {
        }
    }
    pack = booster::Pack::create(model->id);
    pack->xScale = pack->yScale = PACK_SCALE;
    pack->y = 10;
    insert(pack);
    const auto bounds = pack->contentBounds();
    auto area = platform::Rect::create(bounds.width(), bounds.height());
    area->x = pack->x;
    area->y = pack->y;
    // Almost invisible, this rectangle lies over the pack at its on-screen size and takes the taps
    // that open the detail overlay.
    area->alpha = 0.01;
    insert(area);
    clickArea = area;
    // The callbacks hold the view weakly. This object owns the touch handler and the buttons, so a
    // strong pointer in their listeners would keep it alive forever.
    std::weak_ptr<Booster> weak = std::static_pointer_cast<Booster>(shared_from_this());
    touchHandler = std::make_unique<core::TouchHandler>(area);
    touchHandler->addTouchListener("onTap", [weak](const core::TouchEvent&) {
        if (auto s = weak.lock()) s->openDetail();
        return true;
    });

    // An offer without a training level is never locked. One that needs level 5 is locked at
    // palace level 4 and open at 5.
    locked = model->trainingLevel && *model->trainingLevel > palaceLevel;
    if (locked) pack->deactivate(*model->trainingLevel);

    button = buyButton(model->costs.value_or(0), "gold", [weak] {
        if (auto s = weak.lock()) s->buy(false);
    });
    // Centres the button under the pack: a pack 200 wide and a button 120 wide give an offset of
    // 40.
    button->x = pack->x + (bounds.width() - button->contentWidth()) / 2;
    button->y = pack->y + bounds.height() + 12;  // both buttons clear of the main navigation below
    insert(button);
    premiumButton = buyButton(model->premiumCosts, "premium", [weak] {
        if (auto s = weak.lock()) s->buy(true);
    });
    premiumButton->x = pack->x + (bounds.width() - premiumButton->contentWidth()) / 2;
    premiumButton->y = button->y + button->contentHeight() + 6;
    insert(premiumButton);

    const double gold = resources ? resources->gold.get() : 0;
    const double premium = resources ? resources->premium.get() : 0;
    // A missing gold price counts as 0, so only the lock can disable that button. An amount equal
    // to the price is enough.
    if (locked || model->costs.value_or(0) > gold) button->deactivate();
    if (locked || model->premiumCosts > premium) premiumButton->deactivate();
    if (resources) {
        // Keeps the gold button in step with the balance: at a price of 50, a change from 40 to 60
        // activates it, unless the offer is locked. The subscription is keyed by this object, the
        // same key onRemove() passes to end it.
        resources->gold.subscribe(
            [weak](const double& amount, const double&) {
                auto s = weak.lock();
                if (!s || s->isRemoved() || !s->button) return;
                if (!s->locked && s->model->costs.value_or(0) <= amount) s->button->activate();
                else s->button->deactivate();
            },
            this, false);
    }
}

void Booster::onRemove() {
    if (resources) resources->gold.unsubscribe(this);
    platform::Group::onRemove();
}

void Booster::openDetail() {
    auto app = core::gameApplication();
    if (!app || !app->view) return;
    const auto bounds = contentBounds();
    const auto centre = localToContent(bounds.xMin + bounds.width() / 2 - x, bounds.yMin + bounds.height() / 2 - y);
    core::application::layer::OverlayOptions o;
    o.params = {{"startX", centre.x}, {"startY", centre.y}};
    // An offer without an id passes an explicit JSON null as its model.
    o.params["model"] = model->id ? nlohmann::json(*model->id) : nlohmann::json();
    app->view->showOverlay("booster.Detail", o);
}

void Booster::buy(bool premium) {
    auto app = core::gameApplication();
    auto shop = app ? app->getController<controller::Shop>("shop") : nullptr;
    if (!shop) return;
    std::weak_ptr<Booster> weak = std::static_pointer_cast<Booster>(shared_from_this());
    // The answer may arrive after the view has left the screen, in which case no opening is
    // started.
    auto opened = [weak](const std::vector<controller::BoosterCardInfo>& cards) {
        if (auto s = weak.lock(); s && !s->isRemoved()) s->startOpening(cards);
    };
    auto failed = [] {
        if (auto tutorial = controller::Tutorial::ofGame()) tutorial->customTrigger(PURCHASE_FAILED_TRIGGER);
    };
    if (premium) {
        const auto& key = model->premiumId;
        // Only 1 to 12 digits pass, so std::stoll can neither throw nor overflow: the largest
        // value, 999999999999, fits well into 64 bits. Any other key ends the purchase silently,
        // without the failure trigger.
        if (key.empty() || key.size() > 12 || key.find_first_not_of("0123456789") != std::string::npos) return;
        shop->buyPremiumBooster(std::stoll(key), opened, failed);
    } else if (model->id) {
        shop->buyBooster(static_cast<std::int64_t>(*model->id), opened, failed);
    }
}

void Booster::startOpening(const std::vector<controller::BoosterCardInfo>& cardInfos) {
    auto app = core::gameApplication();
    // The pack is given away further down, so a second call stops here.
    if (!app || !app->view || !pack) return;
    auto& display = platform::Display::current();
    auto stage = display.stage();
    // Position and bounds are taken while the pack still sits in this group, so that the flight
    // starts exactly where the player sees it.
    const auto at = pack->localToContent(0, 0);
    const auto bounds = pack->contentBounds();
    // The pack grows to scale 1 in flight, so the target needs its unscaled size: 160 on screen is
    // 160 / 0.8 = 200, which puts the left edge 100 left of the screen centre.
    const double width = bounds.width() / PACK_SCALE, height = bounds.height() / PACK_SCALE;
    const double targetX = display.contentWidth() / 2 - width / 2;
    const double targetY = display.contentHeight() / 2 - height / 2;

    auto cover = platform::Rect::create(display.contentWidth(), display.contentHeight());
    cover->setFillColor(0, 0, 0, 0.5f);
    cover->alpha = 0.1;
    // Returning true marks the event as handled, so touches do not reach what lies under the cover
    // during the flight.
    cover->addEventListener("touch", [](const platform::DisplayEvent&) { return true; });
    cover->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    stage->insert(cover);
    platform::TransitionParams fade;
    fade.properties = {{"alpha", 1}};
    fade.time = 200;
    platform::runtime().transitions().to(cover, fade);

    auto flying = pack;
    // Inserted after the cover, the pack flies above it. On the stage it is also outside this
    // view's group, so the scene change does not take it along.
    stage->insert(flying);
    flying->x = at.x;
    flying->y = at.y;
    pack = nullptr;

    nlohmann::json params = {{"booster", model->id ? nlohmann::json(*model->id) : nlohmann::json()}};
    // The lambda copies the cards, because the reference passed in need not outlive this call
    // while the new scene may ask for them later.
    params["cards"] = overlay::general::typedCallbackParam(scene::shop::booster::Opening::CardInfos([cardInfos] { return cardInfos; }));
    app->view->redirect(OPENING_SCENE, {.params = params, .time = 800});

    platform::TransitionParams fly;
    fly.properties = {{"x", targetX}, {"y", targetY}, {"xScale", 1}, {"yScale", 1}};
    fly.time = 800;
    fly.transition = "inOutBack";
    std::weak_ptr<platform::DisplayObject> weakCover = cover, weakPack = flying;
    // After the flight the cover fades out and then both objects are removed, since nothing else
    // here clears them from the stage. If the cover is already gone, the pack is removed at once.
    fly.onComplete = [weakCover, weakPack] {
        auto c = weakCover.lock();
        if (!c) {
            if (auto p = weakPack.lock()) p->removeSelf();
            return;
        }
        platform::TransitionParams out;
        out.properties = {{"alpha", 0}};
        out.time = 200;
        out.onComplete = [weakCover, weakPack] {
            if (auto c = weakCover.lock()) c->removeSelf();
            if (auto p = weakPack.lock()) p->removeSelf();
        };
        platform::runtime().transitions().to(c, out);
    };
    platform::runtime().transitions().to(flying, fly);
}

}  // namespace game::view::component::shop
