/*
 * Plays a card's death as a stack of sprite layers chosen by id from a preset table, with an
 * optional animated mask on the card itself. create() resolves the id to a table key, builds the
 * layers in row order and ties the mask to the first of them. run() then starts mask and layers
 * together, and that first layer alone reports the end, so the order of layers in a row matters.
 */
#include "game/view/effect/combat/card/Death.h"

#include <algorithm>

#include "game/view/effect/Registry.h"
#include "game/view/effect/Watchdog.h"

namespace game::view::effect::combat::card {

namespace {
SheetConfig layer(const char* fileType = "png", bool masked = false, const char* blend = "normal") {
    return {.count = 50, .time = 2000, .loopCount = 1, .fileType = fileType, .masked = masked, .blendMode = blend};
}
// maskCard and maskConfig are both taken from the one optional, so the flag cannot disagree with
// the configuration.
EffectPreset row(std::vector<SheetConfig> layers, std::optional<element::mask::MaskConfig> mask, double offsetX, double offsetY,
                 std::optional<double> durationDone) {
    EffectPreset r;
    r.sheetConfigs = std::move(layers);
    r.maskCard = mask.has_value();
    r.maskConfig = mask;
    r.scale = 2;
    r.offsetX = offsetX;
    r.offsetY = offsetY;
    r.durationDone = durationDone;
    return r;
}
element::mask::MaskConfig mask(double sx, double sy, double ox, double oy) {
    return {.count = 50, .time = 2000, .scaleX = sx, .scaleY = sy, .offsetX = ox, .offsetY = oy};
}
}  // namespace

// In the "fire" row the multiply layer comes first, which makes it the layer that times the card
// mask and the callback.
const PresetTable& Death::table() {
    static const PresetTable t{
        {{"default", row({{.count = 57, .time = 1200, .loopCount = 1, .fileType = "jpg", .masked = true}}, std::nullopt, 0, 0, 1000)},
         {"air", row({layer()}, mask(1, 1.6, 0, -50), 0, -40, std::nullopt)},
         {"water", row({layer()}, mask(1, 1.6, 0, -50), 0, -40, std::nullopt)},
         {"earth", row({layer()}, mask(16, 20, 0, 0), -2, -17, std::nullopt)},
         {"fire", row({layer("jpg", false, "multiply"), layer("jpg", false, "add"), layer()}, mask(2, 2, -87, -103), 0, -40, std::nullopt)},
         {"bloodSacrifice", row({layer()}, std::nullopt, 0, 0, 1000)}},
        "default"};
    return t;
}

std::shared_ptr<Death> Death::create(const std::string& id, const platform::DisplayObjectPtr& cardGroup) {
    auto d = platform::makeDisplayObject<Death>();
    // The resolved key, not the requested id, names the sheets below, so an unknown id loads the
    // "default" pictures.
    d->key_ = table().resolve(id);
    d->config = table().row(d->key_);
    for (const auto& l : d->config.sheetConfigs) {
        std::string sheet = "card.death." + d->key_;
        // Layers of one row are told apart by blend mode: "fire" loads card.death.fire_multiply,
        // card.death.fire_add and plain card.death.fire. Two layers with the same mode would share
        // a sheet.
        if (l.blendMode != "normal") sheet += "_" + l.blendMode;
        nlohmann::json seq = {{"count", l.count}, {"time", l.time}, {"loopCount", l.loopCount}};
        if (l.blendMode != "normal") seq["blendMode"] = l.blendMode;
        auto s = Sprite::create(sheet, seq, d->config.scale.value_or(2), l.fileType, l.masked);
        d->insert(s);
        d->layers_.push_back(s);
    }
    // Without a card group no mask is made, even where hasMaskedCard() is true. The registrar
    // below creates deaths that way.
    if (cardGroup && d->config.maskCard && !d->layers_.empty()) {
        d->cardMask_ = element::mask::AnimatedMask::create(cardGroup, "card.death." + d->key_ + "_card", d->config.maskConfig);
        d->cardMask_->syncWithSprite(d->layers_.front(), true);
    }
    return d;
}

// A row's own value wins even when it is shorter than the animation: "default" gives 1000 although
// its sheet takes 1200. "air" has none, so its longest layer gives 2000.
double Death::getDurationDone() const {
    if (config.durationDone) return *config.durationDone;
    double longest = 0;
    for (const auto& l : config.sheetConfigs) longest = std::max(longest, l.time);
    return longest;
}

void Death::run(std::function<void()> callback) {
    if (cardMask_) cardMask_->runMask(false);
    // The callback is moved out only at index 0; the other layers get an empty function, so it
    // cannot fire once per layer.
    for (std::size_t i = 0; i < layers_.size(); ++i)
        layers_[i]->run(i == 0 ? std::move(callback) : std::function<void()>{}, false);
}

namespace {
const EffectRegistrar registrar{"combat.card.Death", [](const std::string& id) -> std::shared_ptr<platform::DisplayObject> {
                                    return Death::create(id);
                                }};
}  // namespace

}  // namespace game::view::effect::combat::card
