/*
 * Runs the campaign map by timers and callbacks. Zoom and position changes record latestZoom and
 * request one deferred update, which picks the flag images and the tile level. Activation chains
 * autoZoom, startBattleSetAnimations, fadeInFrom and afterFlags, each started by the one before
 * it. isAnimatingBattleset is the shared cancel switch for the closing overlay, while isActivated
 * stops the chain of fades. Callbacks hold weak pointers, and the map's timers carry timerTag so
 * that finalize can cancel them together.
 */
#include "game/view/component/campaign/WorldMap.h"

#include <algorithm>
#include <cmath>

#include "core/Application.h"
#include "core/AssetLoader.h"
#include "core/TaggedTimer.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/helper/debugHelper.h"
#include "game/controller/Tutorial.h"
#include "game/model/Number.h"
#include "game/view/component/campaign/Tween.h"

namespace game::view::component::campaign {

namespace {
// A retired tile stays as it is for 750 ms and then fades for 3000 ms, so it leaves the map after
// about 3750 ms.
constexpr double TILE_RETIRE_DELAY = 750, TILE_RETIRE_FADE = 3000;
constexpr double FLAG_BLEND_TIME = 700;

// Integer power for the tile grid: with 2 tiles across, level 2 gives 4 columns. Exponent 0 gives
// 1, a single tile.
int power(int base, int exponent) {
    int r = 1;
    for (int i = 0; i < exponent; ++i) r *= base;
    return r;
}
}  // namespace

platform::DisplayObjectPtr Tile::load(const core::helper::SequentialLoader::LoaderFunc& loaderFunc) {
    auto image = Loadable::load(loaderFunc);
    // The tile can be removed between queuing and loading; the image is then returned but not put
    // into the group.
    if (image && !isRemoved()) insert(image);
    return image;
}

std::shared_ptr<WorldMap> WorldMap::create(std::shared_ptr<model::Campaign> campaignModel, const std::string& configPath) {
    return create(std::move(campaignModel), CampaignConfig(configPath));
}

// The configuration is read before the map exists because the scroll view takes its scale range
// and content limits at construction. With an invalid configuration the options keep their
// defaults, and setUp stops early.
std::shared_ptr<WorldMap> WorldMap::create(std::shared_ptr<model::Campaign> campaignModel, CampaignConfig configRead) {
    auto config = std::make_unique<CampaignConfig>(std::move(configRead));
    core::widget::ScrollViewOptions o;
    if (config->isValid()) {
        const auto z = config->getZoomLevels();
        o.scale = z.min;
        o.scaleMin = z.min;
        o.scaleMax = z.max;
        o.contentLimits = core::widget::ContentLimits{.right = 0, .left = config->mapWidth(), .bottom = 0, .top = config->mapHeight()};
    }
    auto map = std::make_shared<WorldMap>(std::move(o));
    map->build();
    // Must come before setUp, whose isBuilt check and sizes read config_. setUp also needs the map
    // to be owned by a shared pointer already, as it calls shared_from_this.
    map->config_ = std::move(config);
    map->setUp(std::move(campaignModel));
    return map;
}

void WorldMap::setUp(std::shared_ptr<model::Campaign> model) {
    campaignModel = std::move(model);
    // Set before the early return, so that finalize has this map's own tag even when nothing was
    // built.
    timerTag = core::helper::generateId();
    if (!isBuilt()) return;  // reported by the configuration
    zooms = config_->getZoomLevels();
    // The map stores these callbacks in its own options; a strong pointer there would make it keep
    // itself alive.
    std::weak_ptr<WorldMap> weak = std::static_pointer_cast<WorldMap>(shared_from_this());
    options.onZoomChanged = [weak](double z) {
        if (auto self = weak.lock()) self->onZoomChange(z);
    };
    options.onMoved = [weak] {
        if (auto self = weak.lock()) self->onPositionChange();
    };
    _scale = zooms.min;
    updateScale();
    latestZoom = zooms.min;

    tileLoader = core::helper::SequentialLoader::Loader::create(
        [](const core::helper::SequentialLoader::Payload& p) -> platform::DisplayObjectPtr {
            return core::AssetLoader::instance().newImageRect(p.value("path", std::string()), p.value("width", 1.0),
                                                              p.value("height", 1.0));
        },
        [](const core::helper::SequentialLoader::Payload& p) { return std::make_shared<Tile>(p); });
    platform::Group::insert(tileLoader);

    // Level 0, index 0 is one image stretched over the whole map. It stays behind the detail tiles
    // and shows wherever they are not loaded yet.
    defaultBackground = core::AssetLoader::instance().newImageRect(config_->tileFile(0, 0), config_->mapWidth(), config_->mapHeight());
    if (defaultBackground) {
        insert(defaultBackground);
        defaultBackground->toBack();
    }
    // isMapUpdateScheduled starts as true, so zoom and move events are ignored until this call
    // clears it. currentLod stays empty here, which makes the first updateLod replace these tiles
    // whatever level it picks.
    updateTiles(1);
    createBattleSets();
    // Sets added later get their flags through the same createBattleSets. The subscription is
    // keyed by this, the key finalize uses to end it.
    if (campaignModel)
        campaignModel->battleSets.subscribeAdd(
            [weak](const auto&, int) {
                if (auto self = weak.lock()) self->createBattleSets();
            },
            this);
    // Another overlay drops the pending mission overlay: the last timer of the sequence tests this
    // flag before opening.
    removeGlobalEventListener = core::globalEvent().addListener("OverlayOpening", [weak](const auto&, const nlohmann::json&) {
        if (auto self = weak.lock()) self->isAnimatingBattleset = false;
    });
    addEventListener("tap", [weak](const platform::DisplayEvent& e) {
        auto self = weak.lock();
        return self && self->tapMap(e);
    });
    // Starts near the set to be played next. After an unlock or with a tutorial due, the map keeps
    // its smallest zoom and leaves the movement to the activation sequence.
    if (!isNewBattleSetUnlocked() && !isCampaignTutorialDue() && campaignModel && campaignModel->lastPlayedBattleSetId)
        jumpToChosenSet();
}

// ---- tiles ----

void WorldMap::updateTiles(int level, bool wholeMap) {
    const int columns = power(config_->tilesX(), level), rows = power(config_->tilesY(), level);
    const double tw = config_->mapWidth() / columns, th = config_->mapHeight() / rows;
    core::Bounds visible = wholeMap ? core::Bounds(0, 0, config_->mapWidth(), config_->mapHeight()) : getVisibleBounds();
    // The clamp covers bounds on or past the edge: with 4 columns, v equal to the map width gives
    // 4 and becomes 3, and a negative v becomes 0.
    auto cell = [](double v, double size, int count) { return std::clamp(static_cast<int>(std::floor(v / size)), 0, count - 1); };
    const int c0 = cell(visible.getMin().x, tw, columns), c1 = cell(visible.getMax().x, tw, columns);
    const int r0 = cell(visible.getMin().y, th, rows), r1 = cell(visible.getMax().y, th, rows);
    std::map<int, std::shared_ptr<Tile>> next;
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r) {
            // Row by row from the top left: with 4 columns, column 1 of row 2 is 1 + 4 * 2 = 9.
            const int index = c + columns * r;
            std::shared_ptr<Tile> tile;
            if (auto it = background.find(index); it != background.end()) {
                tile = it->second;
                background.erase(it);
            } else {
                tile = std::static_pointer_cast<Tile>(
                    tileLoader->add({{"path", config_->tileFile(level, index)}, {"width", tw}, {"height", th}}));
                tile->x = c * tw;
                tile->y = r * th;
                insert(tile);
            }
            // Sending tiles to the back keeps them under the flags. New tiles also go under
            // retiring ones, which cover them while they fade out.
            tile->toBack();
            next[index] = tile;
        }
    // Must follow the loop, since each tile sent to the back has gone behind the whole-map image.
    if (defaultBackground) defaultBackground->toBack();
    for (auto& [index, tile] : background) retireTile(tile);
    background = std::move(next);
    isMapUpdateScheduled = false;
}

// Fades out a tile that its caller drops from background. If its cell comes into view again during
// the fade, updateTiles finds no entry and makes a new tile.
void WorldMap::retireTile(const std::shared_ptr<Tile>& tile) {
    // A tile still waiting in the queue need not load an image any more.
    if (tile->getStatus() == core::helper::SequentialLoader::STATUS_QUEUED) tileLoader->cancel(tile);
    std::weak_ptr<Tile> weak = tile;
    tweenTo(tile, {{"alpha", 0}}, TILE_RETIRE_FADE, [weak] {
        if (auto t = weak.lock()) t->removeSelf();
    }, {}, "linear", TILE_RETIRE_DELAY);
}

// ---- map updates ----

void WorldMap::onZoomChange(double z) {
    latestZoom = z;
    scheduleUpdate(true);
}

void WorldMap::onPositionChange() {
    latestZoom = getZoom();
    scheduleUpdate(false);
}

// Merges a burst of changes into one update on a 1 ms timer. Requests made while one is pending
// are dropped, but their callers have already stored latestZoom, so the pending update works with
// the newest value. The order of flags and tiles is that of the first request.
void WorldMap::scheduleUpdate(bool flagsFirst) {
    if (isMapUpdateScheduled || !isBuilt()) return;
    isMapUpdateScheduled = true;
    std::weak_ptr<WorldMap> weak = std::static_pointer_cast<WorldMap>(shared_from_this());
    core::timer().performWithDelay(1, [weak, flagsFirst](const platform::TimerEvent&) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        if (flagsFirst) {
            self->updateFlagImages();
            self->updateLod();
        } else {
            self->updateLod();
            self->updateFlagImages();
        }
        self->isMapUpdateScheduled = false;
    }, timerTag);
}

void WorldMap::updateFlagImages() {
    // The 0.01 absorbs rounding at the end of a zoom: with a default zoom of 1, 0.995 still counts
    // as "near", while 0.98 is "far".
    const std::string kind = latestZoom + 0.01 >= zooms.def ? "near" : "far";
    for (auto& [index, flag] : battleSets) flag->setBattleSetImage(kind, FLAG_BLEND_TIME);
}

void WorldMap::updateLod() {
    const int level = config_->getLodLevelFromZoom(latestZoom);
    // Tile indexes of another level name other cells, so the old tiles are all retired before
    // updateTiles could reuse one by its index.
    if (currentLod != level) {
        for (auto& [index, tile] : background) retireTile(tile);
        background.clear();
    }
    currentLod = level;
    updateTiles(level);
}

// ---- flags ----

void WorldMap::createBattleSets() {
    if (!isBuilt() || !campaignModel) return;
    const int count = campaignModel->battleSets.getCount();
    const bool unlocked = isNewBattleSetUnlocked();
    for (int index = count; index >= 0; --index) {
        if (battleSets.count(index)) continue;
        auto model = campaignModel->battleSets.getByIndex(index);
        nlohmann::json* entry = config_->getBattleSet(index);
        if (!model || !*model || !entry) {
            // Not drawn; the shared model keeps the set where it is.
            if (reportedInvalid.insert(index).second)
                core::helper::debugHelper::print("ERROR: Server requested invalid battleset " + std::to_string(index));
            continue;
        }
        // Set 0 has no predecessor to be joined to. The generated path is stored in the
        // configuration entry, so it must exist before the flag is created from that entry.
        if (index >= 1 && !entry->contains("path")) generatePath(index, *entry);
        auto flag = BattleSet::create({.waypointId = index,
                                       .battleSetModel = *model,
                                       .battleSetConfig = *entry,
                                       .imagesPath = config_->getFlagImagesPaths(),
                                       .immediateVisible = isImmediateVisible(index),
                                       .isUpgradePossible = unlocked && campaignModel->lastPlayedBattleSetId == index});
        insert(flag);
        battleSets[index] = flag;
    }
}

// Lays dots on the straight line from the previous set, as offsets from this one. For a distance
// of 100 and spacing 20, a runs from 1 to 4; a = 1 gives f = 30 / 100 - 1 = -0.7, and a = 4 gives
// -0.1. The dots thus lie 30, 50, 70 and 90 along the way, clear of both flags. Below a distance
// of 40 there are none.
void WorldMap::generatePath(int index, nlohmann::json& entry) {
    const nlohmann::json* previous = config_->getBattleSet(index - 1);
    nlohmann::json dots = nlohmann::json::array();
    if (previous) {
        const double px = model::numberField(*previous, "x").value_or(0), py = model::numberField(*previous, "y").value_or(0);
        const double x = model::numberField(entry, "x").value_or(0), y = model::numberField(entry, "y").value_or(0);
        const double vx = x - px, vy = y - py, d = std::hypot(vx, vy);
        // Testing d > 0 in the condition keeps two sets at the same place from reaching the
        // division by d.
        for (int a = 1; d > 0 && a <= (d - DOT_SPACING) / DOT_SPACING; ++a) {
            const double f = (a + 0.5) * DOT_SPACING / d - 1;
            dots.push_back({{"x", f * vx}, {"y", f * vy}});
        }
    }
    entry["path"] = std::move(dots);
}

// False for a set that the last fight has just opened, so that the sequence can fade its flag in.
// With count 3, that is set 3 while it has no finished battle and the last fight was a win in
// battle 4 of set 2. A due tutorial makes the flag visible from the start.
bool WorldMap::isImmediateVisible(int index) const {
    if (!campaignModel) return true;
    const int count = campaignModel->battleSets.getCount();
    auto model = campaignModel->battleSets.getByIndex(index);
    const bool hidden = index == count && model && *model && (*model)->finishedBattle.get() == 0 &&
                        campaignModel->lastPlayedBattleSetId && *campaignModel->lastPlayedBattleSetId == index - 1 &&
                        campaignModel->lastPlayedBattleId == MAX_BATTLE_COUNT && campaignModel->lastPvECombatWon.value_or(false) &&
                        !isCampaignTutorialDue();
    return !hidden;
}

// Looks up where a set stands, in unscaled map units; it changes nothing. A set without an entry
// gives nullopt, whereas an absent coordinate reads as 0.
std::optional<platform::Point> WorldMap::setPosition(int index) const {
    if (!config_) return std::nullopt;
    const nlohmann::json* entry = config_->getBattleSet(index);
    if (!entry) return std::nullopt;
    return platform::Point{model::numberField(*entry, "x").value_or(0), model::numberField(*entry, "y").value_or(0)};
}

// ---- the last-played state ----

ChosenBattle WorldMap::getChosenBattle(bool clear) {
    ChosenBattle chosen;
    if (!campaignModel) return chosen;
    auto& m = *campaignModel;
    chosen.battleSetId = m.lastPlayedBattleSetId.value_or(m.battleSets.getCount());
    chosen.battleId = m.lastPlayedBattleId.value_or(1);
    chosen.difficultyId = m.lastPlayedDifficultyId.value_or(1);
    chosen.hasWonLastFight = m.lastPvECombatWon.value_or(false);
    if (chosen.hasWonLastFight) {
        if (chosen.battleId >= MAX_BATTLE_COUNT) {
            chosen.battleSetId += 1;
            chosen.battleId = 1;
            chosen.difficultyId.reset();
        } else {
            chosen.battleId += 1;
        }
    }
    // After the last battle of the last set the next set does not exist: stay on the last one.
    if (!battleSets.empty() && !battleSets.count(chosen.battleSetId) && chosen.battleSetId > battleSets.rbegin()->first) {
        chosen.battleSetId = battleSets.rbegin()->first;
        chosen.battleId = MAX_BATTLE_COUNT;
        chosen.difficultyId = m.lastPlayedDifficultyId.value_or(1);
    }
    // Clearing also makes isNewBattleSetUnlocked false, so it has to wait until the steps that
    // depend on the unlock have run.
    if (clear) {
        m.lastPlayedBattleSetId.reset();
        m.lastPlayedBattleId.reset();
        m.lastPlayedDifficultyId.reset();
        m.lastPvECombatWon.reset();
    }
    return chosen;
}

// True if the last fight was a win in battle 4 of set count - 1 and set count is untouched.
// Replaying the older set after the new one has been started therefore does not count as an
// unlock. Absent last-played values fail the comparisons.
bool WorldMap::isNewBattleSetUnlocked() const {
    if (!campaignModel) return false;
    const auto& m = *campaignModel;
    const int count = m.battleSets.getCount();
    if (!m.lastPvECombatWon.value_or(false) || m.lastPlayedBattleId != MAX_BATTLE_COUNT || m.lastPlayedBattleSetId != count - 1)
        return false;
    auto set = m.battleSets.getByIndex(count);
    return set && *set && (*set)->finishedBattle.get() == 0 && (*set)->finishedDifficulty.get() == "none";
}

// Without an application or a tutorial controller, no tutorial counts as due.
bool WorldMap::isCampaignTutorialDue() const {
    auto app = core::gameApplication();
    auto tutorial = app ? app->getController<controller::Tutorial>("tutorial") : nullptr;
    return tutorial && tutorial->checkCampaignState(false);
}

void WorldMap::checkCampaignTutorial() {
    auto app = core::gameApplication();
    if (auto tutorial = app ? app->getController<controller::Tutorial>("tutorial") : nullptr) tutorial->checkCampaignState(true);
}

void WorldMap::jumpToChosenSet() {
    auto pos = setPosition(getChosenBattle().battleSetId);
    if (!pos) return;
    // centerToCoords takes scaled coordinates, so map positions are multiplied by z: with a
    // default zoom of 1, z is 0.55 and a set at (400, 200) is centred at (220, 110). The tile
    // level and flag images are chosen from 0.5, without the added 0.05.
    const double z = zooms.def * HALF_ZOOMED_MULTIPLIER + 0.05;
    _scale = z;
    updateScale();
    centerToCoords(pos->x * z, pos->y * z);
    onZoomChange(zooms.def * HALF_ZOOMED_MULTIPLIER);
}

// ---- activation ----

void WorldMap::activate(std::function<void()> onComplete, std::optional<bool> shouldOpenBattleSetOverlay) {
    ScrollView::activate();
    bool shouldOpen = shouldOpenBattleSetOverlay.value_or(true);
    if (!isBuilt()) return;
    if (isCampaignTutorialDue()) shouldOpen = false;
    isActivated = true;
    std::weak_ptr<WorldMap> weak = std::static_pointer_cast<WorldMap>(shared_from_this());
    core::timer().performWithDelay(AUTO_ZOOM_DELAY, [weak, onComplete, shouldOpen](const platform::TimerEvent&) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        // After an unlock the view first goes to the set just finished; fadeInFrom moves on to the
        // new one later. Otherwise it goes straight to the chosen set, or to the middle of the map
        // if that has no position.
        const int target = self->isNewBattleSetUnlocked() && self->campaignModel->lastPlayedBattleSetId
                               ? *self->campaignModel->lastPlayedBattleSetId
                               : self->getChosenBattle().battleSetId;
        auto pos = self->setPosition(target).value_or(platform::Point{self->config_->mapWidth() / 2, self->config_->mapHeight() / 2});
        self->autoZoom(pos.x, pos.y, onComplete, shouldOpen);
    }, timerTag);
}

// Works as a toggle: below the default zoom it zooms in on the given point, and at or above it
// zooms out to the smallest zoom around the map's centre, ignoring x and y. Either way the flag
// sequence follows when the animation time is over.
void WorldMap::autoZoom(double x, double y, std::function<void()> onComplete, bool shouldOpen) {
    double to = zooms.def, cx = x, cy = y;
    if (getZoom() >= zooms.def) {
        to = zooms.min;
        cx = config_->mapWidth() / 2;
        cy = config_->mapHeight() / 2;
    }
    const double time = animateScale(to, cx, cy);
    std::weak_ptr<WorldMap> weak = std::static_pointer_cast<WorldMap>(shared_from_this());
    // Starts the change of flag images early enough to end with the zoom: for a zoom of 1000 ms it
    // begins at 300 ms. Zooms shorter than the blend start it at once.
    core::timer().performWithDelay(std::max(0.0, time - WAYPOINT_BLEND_TRANSITION_TIME), [weak, to](const platform::TimerEvent&) {
        if (auto self = weak.lock(); self && !self->isRemoved()) self->onZoomChange(to);
    }, timerTag);
    core::timer().performWithDelay(time, [weak, onComplete, shouldOpen](const platform::TimerEvent&) {
        if (auto self = weak.lock(); self && !self->isRemoved()) self->startBattleSetAnimations(onComplete, shouldOpen);
    }, timerTag);
}

void WorldMap::startBattleSetAnimations(std::function<void()> onComplete, bool shouldOpen) {
    checkCampaignTutorial();
    // Raised anew for each run, since a touch or an overlay during the zoom may have cleared it.
    isAnimatingBattleset = true;
    fadeInFrom(0, std::move(onComplete), shouldOpen);
}

// Fades in one flag and calls itself from that flag's callback for the next index, so flags appear
// one by one. lower_bound steps over indexes that have no flag. If the map is deactivated
// meanwhile, the chain ends without onComplete.
void WorldMap::fadeInFrom(int index, std::function<void()> onComplete, bool shouldOpen) {
    if (!isActivated) return;
    auto it = battleSets.lower_bound(index);
    if (it == battleSets.end()) {
        afterFlags(std::move(onComplete), shouldOpen);
        return;
    }
    const int flagIndex = it->first;
    const int highest = battleSets.rbegin()->first;
    std::weak_ptr<WorldMap> weak = std::static_pointer_cast<WorldMap>(shared_from_this());
    it->second->fadeIn([weak, flagIndex, highest, onComplete, shouldOpen](int) {
        auto self = weak.lock();
        if (!self || self->isRemoved() || !self->isActivated) return;
        // With flags 0 to 3 and set 3 just unlocked, this holds when flag 2 is done: the view
        // moves to set 3 over the transition time of its flag, which fades in alongside. A touch
        // cancels this move but not the remaining fades.
        if (flagIndex == highest - 1 && self->isNewBattleSetUnlocked() && self->isAnimatingBattleset) {
            const int chosen = self->getChosenBattle().battleSetId;
            auto flag = self->battleSets.find(chosen);
            if (auto pos = self->setPosition(chosen); pos && flag != self->battleSets.end())
                self->animateMove(pos->x, pos->y, flag->second->getTransitionTime());
        }
        self->fadeInFrom(flagIndex + 1, onComplete, shouldOpen);
    });
}

void WorldMap::afterFlags(std::function<void()> onComplete, bool shouldOpen) {
    // The extra 0.001 lifts a zoom that stopped slightly short of a threshold over it. The same
    // update is requested again after 500 ms, once the view has had time to settle.
    latestZoom = getZoom() + 0.001;
    scheduleUpdate(false);
    std::weak_ptr<WorldMap> weak = std::static_pointer_cast<WorldMap>(shared_from_this());
    core::timer().performWithDelay(500, [weak, onComplete, shouldOpen](const platform::TimerEvent&) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        self->latestZoom = self->getZoom() + 0.001;
        self->scheduleUpdate(false);
        if (!shouldOpen) {
            if (onComplete) onComplete();
            return;
        }
        // Reads the choice once and clears the last-played state; the later steps use this copy,
        // as a second call would fall back to the defaults.
        const ChosenBattle chosen = self->getChosenBattle(true);
        core::timer().performWithDelay(CALL_TO_ACTION_DELAY, [weak, onComplete, chosen](const platform::TimerEvent&) {
            auto self = weak.lock();
            if (!self || self->isRemoved()) return;
            const std::string tag = self->timerTag;
            // Handed to the flag as its completion callback, so it holds a weak map pointer and
            // its own copy of the tag.
            auto open = [weak, onComplete, chosen, tag] {
                core::timer().performWithDelay(OPEN_POPUP_DELAY, [weak, onComplete, chosen](const platform::TimerEvent&) {
                    auto self = weak.lock();
                    if (!self || self->isRemoved()) return;
                    // Tested at the last moment, so a touch, another overlay or a deactivation up
                    // to here suppresses the mission overlay. onComplete runs in either case.
                    if (self->isActivated && self->isAnimatingBattleset) {
                        if (auto app = core::gameApplication(); app && app->view) {
                            core::application::layer::OverlayOptions o;
                            o.params = {{"battleSetId", chosen.battleSetId}, {"battleId", chosen.battleId},
                                        {"hasWonLastFight", chosen.hasWonLastFight}};
                            // Left out after a set's last battle was won, when no difficulty has
                            // been chosen for the next set.
                            if (chosen.difficultyId) o.params["difficultyId"] = *chosen.difficultyId;
                            app->view->showOverlay("campaign.Mission", std::move(o));
                        }
                    }
                    self->isAnimatingBattleset = false;
                    if (onComplete) onComplete();
                }, tag);
            };
            auto flag = self->battleSets.find(chosen.battleSetId);
            // With no flag to pulse, the overlay step starts directly.
            if (flag == self->battleSets.end()) open();
            else flag->second->callToAction(open);
        }, self->timerTag);
    }, timerTag);
}

// ---- input and life ----

void WorldMap::deactivate() {
    if (isBuilt()) {
        _scale = zooms.min;
        updateScale();
        centerToCoords(config_->mapWidth() * zooms.min / 2, config_->mapHeight() * zooms.min / 2);
    }
    ScrollView::deactivate();
    isActivated = false;
}

bool WorldMap::touch(const platform::DisplayEvent& event) {
    // Cleared on any touch event, before the scroll view handles it, so that the player's own
    // movement wins over the sequence.
    isAnimatingBattleset = false;
    return ScrollView::touch(event);
}

bool WorldMap::tapMap(const platform::DisplayEvent& event) {
    if (!isBuilt() || !_content) return true;
    // Turns the tap into unscaled map units, the same as setPosition gives, so autoZoom can treat
    // both alike.
    const auto p = _content->contentToLocal(event.x, event.y);
    autoZoom(p.x, p.y, nullptr, false);
    return true;
}

void WorldMap::finalize() {
    core::timer().cancel(timerTag);
    // Empty when setUp returned early on an invalid configuration, hence the test.
    if (removeGlobalEventListener) removeGlobalEventListener();
    removeGlobalEventListener = nullptr;
    if (campaignModel) campaignModel->battleSets.unsubscribe(this);
    ScrollView::finalize();
}

}  // namespace game::view::component::campaign
