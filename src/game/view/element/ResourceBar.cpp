/*
 * Lays out a row of Resource counters chosen by JSON options, and flies icons to them when
 * something is gained. init clears the old row and createVisuals builds the new one, binding each
 * counter to the amount found by amountOf. The map of counters links the two halves: a landing
 * icon looks its counter up by type, so icons still in flight cope with a row that was cleared or
 * rebuilt. The launch timers share one tag, by which onRemove cancels them.
 */
#include "game/view/element/ResourceBar.h"

#include <algorithm>
#include <cmath>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "game/model/Character.h"
#include "game/model/Inventory.h"
#include "game/view/effect/resource/Rotating.h"
#include "platform/display/Display.h"

namespace game::view::element {

ORV_REGISTER_CLASS("game.view.element.ResourceBar", platform::DisplayObject, [] { return ResourceBar::create(); });

const std::vector<std::string>& ResourceBar::counterTypes() {
    static const std::vector<std::string> types{"fire", "air", "water", "earth", "rating", "gold", "premium"};
    return types;
}

std::shared_ptr<ResourceBar> ResourceBar::create(const nlohmann::json& options) {
    auto bar = platform::makeDisplayObject<ResourceBar>();
    bar->timerTag = core::helper::generateId();
    if (!options.is_null()) bar->init(options);
    return bar;
}

void ResourceBar::init(const nlohmann::json& params) {
    clear();
    if (!params.is_null()) createVisuals(params);
}

// Compares the counter flags alone, so a different alignment does not make the params unequal. A
// flag given as false differs from a missing one. Without a previous build nothing is equal.
bool ResourceBar::isEqual(const nlohmann::json& params) const {
    if (!options) return false;
    for (const auto& type : counterTypes()) {
        const bool mine = options->contains(type), theirs = params.is_object() && params.contains(type);
        if (mine != theirs) return false;
        if (mine && (*options)[type] != params[type]) return false;
    }
    return true;
}

// Besides the amount it hands back the object that holds it, which the counter keeps so that the
// amount outlives the subscription. With no application, character or inventory the result is
// null, and the counter is still built but follows nothing.
Resource::Amount* ResourceBar::amountOf(const std::string& type, std::shared_ptr<const void>& owner) const {
    auto app = core::gameApplication();
    if (!app) return nullptr;
    if (type == "rating") {
        auto character = app->getModel<model::Character>("character");
        owner = character;
        return character ? &character->rating : nullptr;
    }
    auto inventory = app->getModel<model::Inventory>("inventory");
    if (!inventory) return nullptr;
    owner = inventory->resources;
    return inventory->resources->get(type);
}

void ResourceBar::buyPremium() const {
    auto app = core::gameApplication();
    if (!app || !app->view) return;
    core::application::view::RedirectOptions redirect;
    if (options) {
        // Passes the bar's own "close" and "shouldKeepOverlays" on to the shop screen, as JSON
        // null where they were not given.
        redirect.params = nlohmann::json::object();
        redirect.params["close"] = options->value("close", nlohmann::json());
        redirect.params["shouldKeepOverlays"] = options->value("shouldKeepOverlays", nlohmann::json());
    }
    app->view->redirect("selection.shop.treasures", redirect);
}

void ResourceBar::createVisuals(nlohmann::json given) {
    // Params that are not an object select this default set, which leaves out rating and gold.
    if (!given.is_object())
        given = {{"fire", true}, {"air", true}, {"water", true}, {"earth", true}, {"premium", true}};
    if (!given.contains("alignment")) given["alignment"] = "center";
    options = given;

    double runningX = 0;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // Going through counterTypes, and not through the JSON keys, fixes the order on screen. Only a
    // boolean true counts: a flag of 1 is skipped.
    for (const auto& type : counterTypes()) {
        auto flag = given.find(type);
        if (flag == given.end() || !flag->is_boolean() || !flag->get<bool>()) continue;
        std::shared_ptr<const void> owner;
        auto* amount = amountOf(type, owner);
        std::function<void()> buy;
        if (type == "premium")
            buy = [weak] {
                if (auto self = std::dynamic_pointer_cast<ResourceBar>(weak.lock())) self->buyPremium();
            };
        auto counter = Resource::create(type, amount, buy, owner);
        counter->x = runningX;
        insert(counter);
        // The next counter starts after this one's width plus the gap: a width of 141.5 puts the
        // second at 161.5.
        runningX += counter->width() + GAP;
        resourceDisplayObjs[type] = counter;
    }
    const auto& display = platform::Display::current();
    // Read only now, when all counters are inserted. For a bar 700 wide, a content width of 1280
    // centres it at 290 (limit 400), while 1024 would centre it at 162 but the limit moves it to
    // 144. Any other alignment ends the bar 60 points from the right edge.
    const double barWidth = width();
    // Centred, but clear of the info button at the top right on narrow screens.
    if (given["alignment"] == "center") x = std::min(display.contentWidth() / 2 - barWidth / 2, display.contentWidth() - RIGHT_CLEARANCE - barWidth);
    else x = display.contentWidth() - 60 - barWidth;
    y = 10;
}

void ResourceBar::clear() {
    for (auto& [type, counter] : resourceDisplayObjs)
        if (counter) counter->removeSelf();
    resourceDisplayObjs.clear();
    options.reset();
}

// Launches one icon per whole unit gained, up to the maximum, each from its own delayed timer. An
// amount below 1 or a type without a counter launches nothing and calls onImpactStart straight
// away.
void ResourceBar::animateResourceGain(double amount, const std::string& type, double startX, double startY,
                                      std::function<void()> onImpactStart) {
    auto it = resourceDisplayObjs.find(type);
    if (it == resourceDisplayObjs.end() || amount < 1) {
        if (onImpactStart) onImpactStart();
        return;
    }
    // A gain of 3.7 flies 3 icons, a gain of 250 flies 20.
    const int count = static_cast<int>(std::min<double>(std::floor(amount), MAX_FLYING_ICONS));
    // Kept in screen coordinates and converted to the parent's when each icon starts, so the
    // parent may move in between.
    const auto end = it->second->localToContent(50, 60);
    // Half a millisecond per point: 800 points give 400, which each icon varies at random between
    // 200 and 600.
    const double duration = std::floor(std::hypot(end.x - startX, end.y - startY) / 2);

    struct Flight {
        int arrivals = 0;
        std::function<void()> onImpactStart;
    };
    // Shared by all the icons' closures, so that they count arrivals together and the callback
    // runs on the first one only.
    auto flight = std::make_shared<Flight>(Flight{0, std::move(onImpactStart)});
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    for (int k = 0; k < count; ++k) {
        core::timer().performWithDelay(
            k * LAUNCH_INTERVAL_MS,
            [weak, k, type, startX, startY, end, duration, flight](const platform::TimerEvent&) {
                // The bar may have been removed, or taken out of its parent, since the launch was
                // scheduled.
                auto self = std::dynamic_pointer_cast<ResourceBar>(weak.lock());
                if (!self || self->isRemoved()) return;
                auto parent = self->parent();
                if (!parent) return;
                auto icon = effect::resource::Rotating::create(type);
                // The icon belongs to the bar's parent, so it does not widen the bar, and clearing
                // the bar does not remove it. Its own completion handler does that.
                parent->insert(icon);
                icon->run();
                const auto start = parent->contentToLocal(startX, startY);
                const auto target = parent->contentToLocal(end.x, end.y);
                icon->x = start.x - icon->width() / 2 + core::helper::randomInt(-10, 10);
                icon->y = start.y - icon->height() / 2 + core::helper::randomInt(-10, 10);
                static const double scales[] = {0.8, 0.9, 1.0, 1.1, 1.2};
                const double s = scales[core::helper::randomInt(0, 4)];
                icon->xScale = icon->yScale = s;
                const int time = core::helper::randomInt(static_cast<int>(std::floor(duration * 0.5)),
                                                         static_cast<int>(std::floor(duration * 1.5)));
                std::weak_ptr<effect::resource::Rotating> weakIcon = icon;
                core::helper::animator().moveBezier(
                    icon, {.endX = target.x, .endY = target.y, .duration = double(time), .onComplete = [weak, weakIcon, k, type, flight] {
                               auto iconNow = weakIcon.lock();
                               auto bar = std::dynamic_pointer_cast<ResourceBar>(weak.lock());
                               // When the bar is gone this is an empty iterator that must not be
                               // compared; the test below checks the bar first and stops there.
                               auto counter = bar && !bar->isRemoved() ? bar->resourceDisplayObjs.find(type)
                                                                      : decltype(bar->resourceDisplayObjs.end()){};
                               const bool present = bar && !bar->isRemoved() && counter != bar->resourceDisplayObjs.end();
                               // The icon is removed even when its counter no longer exists.
                               if (iconNow) {
                                   iconNow->stop();
                                   iconNow->removeSelf();
                               }
                               if (!present) return;
                               // The first icon launched gives the big pulse, but flight times are
                               // random, so another icon may land first and trigger onImpactStart.
                               if (k == 0) counter->second->animateBigImpact();
                               else counter->second->animateImpact();
                               if (++flight->arrivals == 1 && flight->onImpactStart) flight->onImpactStart();
                           }});
            },
            timerTag);
    }
}

void ResourceBar::onRemove() {
    // Stops the icons not yet launched; those already flying finish on their own.
    core::timer().cancel(timerTag);
    clear();
    Group::onRemove();
}

}  // namespace game::view::element
