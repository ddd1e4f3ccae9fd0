/*
 * Registers the building classes for the layout and implements the view they share. build()
 * creates the picture, icon and timer container, then subscribes to the model's record and its
 * remaining upgrade time. From then on those two values drive the view: a record updates the level
 * and may show the banner, and the duration draws or ends the countdown. Subscriptions use this
 * object as their key and transitions its tag, and onRemove() relies on both to undo them.
 */
#include "game/view/component/city/map/buildings/Abstract.h"

#include <algorithm>
#include <array>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/animator/Binding.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/helper/stringHelper.h"
#include "core/widget/Number.h"
#include "game/controller/Buildings.h"
#include "game/view/component/city/map/buildings/1.h"
#include "game/view/component/city/map/buildings/LevelUpPopup.h"
#include "game/view/component/city/map/buildings/Rules.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::city::map::buildings {

namespace {

// The layout's arguments (buildingKey, buildingModel).
std::optional<std::pair<int, model::city::buildings::AbstractPtr>> buildingArguments(const core::animator::ClassArguments& a) {
    if (a.size() < 2) return std::nullopt;
    auto id = core::animator::toNumber(a[0]);
    // The pointer form of any_cast gives null instead of throwing if the argument holds another
    // type. A missing id or an empty model also yields no arguments, and the factories then return
    // null.
    const auto* building = std::any_cast<model::city::buildings::AbstractPtr>(&a[1]);
    if (!id || !building || !*building) return std::nullopt;
    return std::pair{static_cast<int>(*id), *building};
}

// The id comes from the template parameter, both in the class name and in the view. The
// buildingKey argument must be a number, but its value doesn't choose the building.
template <int Id>
void registerShrine() {
    core::registerClass<platform::DisplayObject>(
        "game.view.component.city.map.buildings." + std::to_string(Id),
        [](const core::animator::ClassArguments& a) -> platform::DisplayObjectPtr {
            auto args = buildingArguments(a);
            return args ? Shrine::create(Id, args->second) : nullptr;
        });
}

const bool registered = [] {
    core::registerClass<platform::DisplayObject>(
        "game.view.component.city.map.buildings.1", [](const core::animator::ClassArguments& a) -> platform::DisplayObjectPtr {
            auto args = buildingArguments(a);
            return args ? Building1::create(args->second) : nullptr;
        });
    registerShrine<2>();
    registerShrine<3>();
    registerShrine<4>();
    registerShrine<5>();
    return true;
}();

}  // namespace

const BuildingLook& Abstract::lookOf(int id) {
    static const std::array<BuildingLook, 5> looks = {{
        {"building/main_building", 207, 216, 50, 200, -200},
        {"building/air_shrine", 88, 344, 13, 185, -215},
        {"building/earth_shrine", 103, 377, 25, 221, -235},
        {"building/fire_shrine", 117, 421, 30, 292, -285},
        {"building/water_shrine", 92, 348, 23, 221, -240},
    }};
    // Ids outside the table are clamped: 0 gets the look of building 1 and 9 that of building 5.
    return looks[static_cast<std::size_t>(std::clamp(id, 1, 5) - 1)];
}

Abstract::Abstract(int buildingId, model::city::buildings::AbstractPtr buildingModel)
    : id(buildingId), model(std::move(buildingModel)), tag(core::helper::generateId()) {}

// Must run after construction, because shared_from_this() needs an owning shared pointer and
// getGold() has to reach the subclass's override. The callbacks hold weak pointers, so neither the
// handler nor the model keeps the view alive through them.
void Abstract::build() {
    (void)registered;
    touchHandler = std::make_unique<core::TouchHandler>(shared_from_this());
    std::weak_ptr<Abstract> weak = std::static_pointer_cast<Abstract>(shared_from_this());
    touchHandler->addTouchListener("onTap", [weak](const core::TouchEvent&) {
        if (auto self = weak.lock()) self->onTap();
        return true;
    });
    const auto& look = lookOf(id);
    addImage(look.image, look.width, look.height);
    addIcon(look.iconX, look.iconY, getLevel(), getCanUpgrade(), getGold(), getIsInProgress(), look.goldOffset);
    timerContainer = platform::Group::create();
    insert(timerContainer);
    // Without a model the picture and icon still appear, with no level. Nothing is subscribed, so
    // onCurrent() can use the model without a check.
    if (!model) return;
    model->current.subscribe(
        [weak](const nlohmann::json& record, const nlohmann::json&) {
            if (auto self = weak.lock()) self->onCurrent(record);
        },
        this);
    model->upgradingDuration.subscribe(
        [weak](double nv, double ov) {
            if (auto self = weak.lock()) self->onUpgradingDuration(nv, ov);
        },
        this);
}

// None means that no record with a level has arrived, as distinct from a level of 0.
std::optional<double> Abstract::getLevel() const {
    if (!model || !model->current.get().is_object() || !model->current.get().contains("level")) return std::nullopt;
    return model->getCurrentLevel();
}

bool Abstract::getCanUpgrade() const { return model && canUpgrade(*model, gameRuleModels()); }

std::optional<std::string> Abstract::getLockedReason() const {
    return model ? lockedReason(*model, gameRuleModels()) : std::nullopt;
}

// A record without a level shows 0 but leaves currentLevel as it was, so the next real level is
// still compared with the last known one.
void Abstract::onCurrent(const nlohmann::json& record) {
    if (!record.is_object() || !record.contains("level")) {
        setLevel(0);
        return;
    }
    const double level = model->getCurrentLevel();
    // The first level received only sets the starting point. If 3 arrives first and 4 later, just
    // the 4 shows the banner; a lower or equal level is stored without one.
    if (currentLevel && level > *currentLevel) showLevelUp(level);
    currentLevel = level;
    setLevel(level);
}

void Abstract::setLevel(std::optional<double> level) {
    if (buildingIcon) buildingIcon->setLevel(level);
}

// Values above -1 mean a running upgrade and -1 means none. A change from 5 to 4 redraws the
// countdown, 0 to -1 ends the upgrade, and -1 to -1 does nothing.
void Abstract::onUpgradingDuration(double newValue, double oldValue) {
    if (newValue > -1) {
        if (buildingIcon) buildingIcon->setUpgradeInProgress(true);
        setTimer(newValue);
        return;
    }
    if (oldValue <= -1) return;
    if (buildingIcon) {
        buildingIcon->setUpgradeInProgress(false);
        // Whether a further upgrade is possible is worked out anew here, as the icon otherwise
        // keeps its earlier answer.
        buildingIcon->setCanUpgrade(getCanUpgrade());
    }
    if (timer) timer->removeSelf();
    timer = nullptr;
    auto game = core::gameApplication();
    // The buildings' data is requested again once the upgrade has ended; the empty callback is
    // there because nothing here waits for the result.
    if (auto buildings = game ? game->getController<controller::Buildings>("buildings") : nullptr) buildings->reloadData([] {});
}

// Each call replaces the number object. Negative durations are shown as 0 and fractions are cut
// off, so 12.7 is formatted as 12.
void Abstract::setTimer(double duration) {
    if (timer) timer->removeSelf();
    auto number = core::widget::Number::create(
        core::helper::stringHelper::formatTime(static_cast<std::int64_t>(std::max(0.0, duration))),
        {.fontSize = "cityTimer", .fontColor = "beige", .borderColor = "black"});
    const double iconWidth = buildingIcon ? buildingIcon->contentWidth() : 0;
    // Centres the number on the icon: with the icon at x = 50 and 60 wide, a number 40 wide goes
    // to 50 + (60 - 40) / 2 = 60.
    number->x = (buildingIcon ? buildingIcon->x : 0) + (iconWidth - number->contentWidth()) / 2;
    number->y = (buildingIcon ? buildingIcon->y : 0) + TIMER_OFFSET_Y;
    timerContainer->insert(number);
    timer = number;
}

void Abstract::showLevelUp(double level) {
    // A second level-up during the banner replaces it, so two banners don't overlap.
    if (levelUpPopup) levelUpPopup->removeSelf();
    auto popup = LevelUpPopup::create(id, level);
    // Centred on the picture's size from the look table, not on the group's size, which also
    // depends on the icon and timer.
    popup->x = (lookOf(id).width - LevelUpPopup::WIDTH) / 2;
    popup->y = (lookOf(id).height - LevelUpPopup::HEIGHT) / 2;
    popup->alpha = 0;
    insert(popup);
    levelUpPopup = popup;
    std::weak_ptr<platform::Group> weak = popup;
    auto& transitions = platform::Runtime::current().transitions();
    platform::TransitionParams in;
    in.properties = {{"alpha", 1}};
    in.time = LEVEL_UP_FADE_MS;
    in.tag = tag;
    transitions.to(popup, in);
    platform::TransitionParams out;
    out.properties = {{"alpha", 0}};
    out.time = LEVEL_UP_FADE_MS;
    // The delay counts from now, so it includes the fade-in: the fade-out starts at 400 + 3000 =
    // 3400 ms and the popup is removed at 3800.
    out.delay = LEVEL_UP_FADE_MS + LEVEL_UP_SHOW_MS;
    out.tag = tag;
    out.onComplete = [weak] {
        if (auto p = weak.lock()) p->removeSelf();
    };
    transitions.to(popup, out);
    // Inserting the building into its own parent again puts it after its siblings, so that they
    // don't cover the banner.
    if (auto map = parent()) map->insert(shared_from_this());
}

void Abstract::showUpgradePopup() {
    auto game = core::gameApplication();
    if (!game || !game->view) return;
    core::application::layer::OverlayOptions o;
    // The overlay gets just the building's id, not the model or this view.
    o.params = {{"id", id}};
    game->view->showOverlay("building.Upgrade", o);
}

// Unsubscribing by this pointer has to happen while the object still exists. Cancelling the tag
// stops the banner's fades, and the touch handler, which was made with this object's shared
// pointer, is released.
void Abstract::onRemove() {
    if (model) {
        model->current.unsubscribe(this);
        model->upgradingDuration.unsubscribe(this);
    }
    platform::Runtime::current().transitions().cancelTag(tag);
    touchHandler.reset();
    CityObject::onRemove();
}

// Construction and build() are separate steps here, as in Building1::create(); a view made without
// build() has no picture, icon or tap handler.
std::shared_ptr<Shrine> Shrine::create(int id, model::city::buildings::AbstractPtr model) {
    auto view = platform::makeDisplayObject<Shrine>(id, std::move(model));
    view->build();
    return view;
}

}  // namespace game::view::component::city::map::buildings
