/*
 * Looks up preset rows by key and turns a row into a display object that forwards its playback
 * calls. A table lookup goes through resolve(), so an unknown key ends at the fallback row.
 * build() creates either particle_ or sprite_, and run(), runSequence() and stop() choose their
 * path by which of the two is set. Where there is nothing to play, the callback is called at once,
 * so callers waiting for it still go on.
 */
#include "game/view/effect/EffectPreset.h"


namespace game::view::effect {

// Searches in row order, so the first of two equal keys wins. The result refers to a string inside
// this table and is valid only while the table lives unchanged.
const std::string& PresetTable::resolve(const std::string& key) const {
    for (const auto& [k, r] : rows)
        if (k == key) return k;
    return fallback;
}

const EffectPreset& PresetTable::row(const std::string& key) const {
    const std::string& k = resolve(key);
    for (const auto& [name, r] : rows)
        if (name == k) return r;
    // Reached when the fallback key has no row either. The table must hold at least one row, since
    // front() on an empty vector is undefined.
    return rows.front().second;
}

nlohmann::json sequenceOf(const EffectPreset& row, int defaultLoopCount) {
    // Named sequences replace the single one completely: the row's count, time, loopCount,
    // blendMode and filterName are then not read.
    if (row.animations.is_array()) return row.animations;
    nlohmann::json d = {{"count", row.count.value_or(1)}, {"time", row.time.value_or(1000)},
                        {"loopCount", row.loopCount.value_or(defaultLoopCount)}};
    if (row.blendMode) d["blendMode"] = *row.blendMode;
    if (row.filterName) d["filterName"] = *row.filterName;
    return d;
}

std::shared_ptr<Preset> Preset::create(const std::string& className, const std::string& key, const EffectPreset& row,
                                       const std::string& sheet, int defaultLoopCount) {
    auto p = platform::makeDisplayObject<Preset>();
    p->build(className, key, row, sheet, defaultLoopCount);
    return p;
}

void Preset::build(const std::string& className, const std::string& key, const EffectPreset& row, const std::string& sheet,
                   int defaultLoopCount) {
    className_ = className;
    key_ = key;
    config = row;
    if (row.type == "particle") {
        particle_ = Particle::create(sheet, row.emitterList, std::nullopt, row.blendMode);
        insert(particle_);
        return;
    }
    auto seq = sequenceOf(row, defaultLoopCount);
    sprite_ = Sprite::create(sheet, seq, row.scale.value_or(2), row.fileType, row.masked);
    // Setting one anchor also sets the other, to the centre: anchorX = 0 alone gives (0, 0.5).
    // With neither given, the sprite keeps the anchors it was created with.
    if (row.anchorX || row.anchorY) {
        sprite_->sprite()->anchorX = row.anchorX.value_or(0.5);
        sprite_->sprite()->anchorY = row.anchorY.value_or(0.5);
    }
    insert(sprite_);
}

void Preset::run(std::function<void()> callback, bool random) {
    if (particle_) {
        particle_->run(std::move(callback));
        return;
    }
    if (!sprite_) {
        if (callback) callback();
        return;
    }
    sprite_->run(std::move(callback), random);
}

// A particle preset has no sequences, so here it starts nothing and only calls back.
void Preset::runSequence(const std::string& sequence, bool random, std::function<void()> callback) {
    if (sprite_) sprite_->runSequence(sequence, random, std::move(callback));
    else if (callback) callback();
}

bool Preset::hasSequence(const std::string& sequence) const { return sprite_ && sprite_->hasSequence(sequence); }

void Preset::stop(std::function<void()> onComplete) {
    if (sprite_) sprite_->stop(std::move(onComplete));
    else if (particle_) particle_->stop(std::move(onComplete));
    else if (onComplete) onComplete();
}

}  // namespace game::view::effect
