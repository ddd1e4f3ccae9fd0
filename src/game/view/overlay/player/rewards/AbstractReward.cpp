/*
 * Builds a reward tile and takes it from hidden to collected. The factory picks the class by
 * reward name and lays the tile out at alpha 0; the show animation grows it in and only then
 * attaches the tap handler, whose tap leads to the virtual onCollect. Every transition carries the
 * tile's own tag, so removal can stop them together, and the callbacks hold weak pointers, so a
 * pending animation step does nothing for a tile that is gone.
 */
#include "game/view/overlay/player/rewards/AbstractReward.h"

#include <cmath>
#include <map>

#include "core/AssetLoader.h"
#include "core/widget/Text.h"
#include "game/view/overlay/player/rewards/BoosterReward.h"
#include "game/view/overlay/player/rewards/RatingReward.h"
#include "platform/display/Image.h"
#include "platform/runtime/Runtime.h"

namespace game::view::overlay::player::rewards {

namespace {
using Factory = std::shared_ptr<AbstractReward> (*)(const std::string&, double);
template <class T>
std::shared_ptr<AbstractReward> make(const std::string& name, double amount) {
    return platform::makeDisplayObject<T>(name, amount);
}
// Built once, on first use. The make<T> instances share one signature, so another tile class needs
// only an entry here.
const std::map<std::string, Factory>& tileClasses() {
    static const std::map<std::string, Factory> table = {{"booster", &make<BoosterReward>}, {"rating", &make<RatingReward>}};
    return table;
}
// Rounds to a whole number, halves away from zero, and puts the sign in front itself: -2.5 becomes
// -3, then "-" plus the text of 3. NaN and infinity give "0".
std::string amountTextOf(double amount) {
    if (!std::isfinite(amount)) return "0";
    const double whole = std::round(amount);
    if (whole < 0) return "-" + core::widget::Text::numberText(-whole);
    return core::widget::Text::numberText(whole);
}
}  // namespace

bool AbstractReward::isValidName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // above 127 can be.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Calls build after construction because build uses the virtual getIconName; from the base
// constructor a call would not reach RatingReward's override.
std::shared_ptr<AbstractReward> AbstractReward::create(const std::string& name, double amount) {
    auto it = tileClasses().find(name);
    auto tile = it != tileClasses().end() ? it->second(name, amount) : make<AbstractReward>(name, amount);
    tile->build();
    return tile;
}

void AbstractReward::build() {
    // The object's address keeps the tag distinct among living tiles, so cancelling one tile's
    // transitions leaves its neighbours running.
    tag = "reward." + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    auto& loader = core::AssetLoader::instance();
    auto g = loader.newImageRect(std::string(ICON_DIRECTORY) + "glow.jpg", 200, 200);
    g->blendMode = platform::BlendMode::Add;
    g->alpha = 0;
    insert(g);
    glow = g;
    background = loader.newImageRect(std::string(ICON_DIRECTORY) + "background.png", 148, 148);
    background->x = (200 - 148) / 2.0;
    background->y = (200 - 148) / 2.0;
    insert(background);
    // Both names must pass, since the icon name goes into a file path. A "rating" of -5 gives
    // "rating_down"; a name that fails leaves icon null and the tile without a picture.
    const std::string iconName = getIconName(name, amount);
    if (isValidName(name) && isValidName(iconName)) {
        icon = loader.newImageRect(std::string(ICON_DIRECTORY) + iconName + ".png", 148, 110);
        icon->x = (200 - 148) / 2.0;
        icon->y = 100 - 19 - 110 / 2.0;
        insert(icon);
    }
    amountText = core::widget::Text::create(amountTextOf(amount), {.width = 130,
                                                                   .height = 28,
                                                                   .x = 35,
                                                                   .y = 140,
                                                                   .fontSize = "text",
                                                                   .fontColor = "beige",
                                                                   .verticalAlign = "center",
                                                                   .horizontalAlign = "center"});
    insert(amountText);
    // The origin is the glow's centre, so that scaling keeps the tile in place.
    for (const auto& child : children()) {
        // Moves the 200 by 200 layout by half its size: the background goes from 26 to -74 and,
        // being 148 wide, ends at 74.
        child->x -= 100;
        child->y -= 100;
    }
    alpha = 0;
}

// After the delay the tile fades in over 280 ms while its scale goes from 2 to 0.9 in 120 ms and
// to 1 in another 160 ms, so both end together. Taps and onComplete come only after that, so a
// tile still growing cannot be collected.
void AbstractReward::playShowAnimation(double delay, std::function<void()> onComplete) {
    std::weak_ptr<AbstractReward> weak = std::static_pointer_cast<AbstractReward>(shared_from_this());
    delayTimer = platform::runtime().timers().performWithDelay(delay, [weak, onComplete](const platform::TimerEvent&) {
        auto s = weak.lock();
        if (!s || s->isRemoved()) return;
        // The timer has fired, so onRemove has nothing left to cancel.
        s->delayTimer.reset();
        s->alpha = 0;
        s->xScale = s->yScale = 2;
        auto& t = platform::runtime().transitions();
        t.to(s, {.properties = {{"alpha", 1}}, .time = SHOW_MS, .tag = s->tag});
        t.to(s, {.properties = {{"xScale", 0.9}, {"yScale", 0.9}},
                 .time = 120,
                 .transition = "outQuad",
                 .tag = s->tag,
                 .onComplete = [weak, onComplete] {
                     auto s = weak.lock();
                     if (!s) return;
                     s->glow->alpha = 1;
                     auto& t = platform::runtime().transitions();
                     t.to(s->glow, {.properties = {{"alpha", 0}}, .time = 440, .tag = s->tag});
                     t.to(s, {.properties = {{"xScale", 1}, {"yScale", 1}},
                              .time = 160,
                              .transition = "outQuad",
                              .tag = s->tag,
                              .onComplete = [weak, onComplete] {
                                  auto s = weak.lock();
                                  if (!s) return;
                                  s->shown = true;
                                  s->touchHandler = std::make_unique<core::TouchHandler>(s->background);
                                  s->touchHandler->addTouchListener("onTap", [weak](const core::TouchEvent&) {
                                      if (auto s = weak.lock()) s->collect();
                                      return true;
                                  });
                                  if (onComplete) onComplete();
                              }});
                 }});
    });
}

// Works once per tile; the flag makes later taps do nothing. The glow rises for 80 ms and falls
// for 240 ms, while the tile waits 120 ms and fades for 280 ms, so onCollect runs at about 400 ms,
// after the flash.
void AbstractReward::collect() {
    if (collected) return;
    collected = true;
    std::weak_ptr<AbstractReward> weak = std::static_pointer_cast<AbstractReward>(shared_from_this());
    auto& t = platform::runtime().transitions();
    t.to(glow, {.properties = {{"alpha", 1}},
                .time = 80,
                .tag = tag,
                .onComplete = [weak] {
                    if (auto s = weak.lock())
                        platform::runtime().transitions().to(s->glow, {.properties = {{"alpha", 0}}, .time = 240, .tag = s->tag});
                }});
    t.to(shared_from_this(), {.properties = {{"alpha", 0}}, .time = 280, .delay = 120, .tag = tag, .onComplete = [weak] {
                                  if (auto s = weak.lock()) s->onCollect();
                              }});
}

void AbstractReward::playHideAnimation() {
    platform::runtime().transitions().to(shared_from_this(), {.properties = {{"alpha", 0}}, .time = 120, .tag = tag});
}

// The delay timer carries no tag and is cancelled by its handle. The runtime is checked first
// because a tile may be removed after the runtime has gone.
void AbstractReward::onRemove() {
    if (platform::Runtime::exists()) {
        platform::runtime().transitions().cancelTag(tag);
        if (delayTimer) platform::runtime().timers().cancel(*delayTimer);
    }
    delayTimer.reset();
    touchHandler.reset();
    platform::Group::onRemove();
}

}  // namespace game::view::overlay::player::rewards
