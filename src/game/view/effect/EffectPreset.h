#pragma once
// One row of an effect class's preset table, and the preset display object built from a row: a
// sprite ("sprite" rows) or a particle group ("particle" rows) held in a group, with the
// operations of both bases. Rows fix the sheet (the class's prefix followed by the row's key, or the
// row's own path), the sequence, scale, blend mode and the offsets that callers add.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/view/effect/Particle.h"
#include "game/view/effect/Sprite.h"
#include "game/view/element/mask/AnimatedMask.h"
#include "platform/display/Group.h"

namespace game::view::effect {

struct SheetConfig {
    int count = 1;
    double time = 1000;
    int loopCount = 1;
    std::string fileType = "png";
    bool masked = false;
    std::string blendMode = "normal";
};

struct EffectPreset {
    std::string type = "sprite";  // "sprite" or "particle"
    std::optional<int> count;
    std::optional<double> time;
    std::optional<int> loopCount;
    std::optional<double> scale;
    std::optional<std::string> blendMode, filterName;
    nlohmann::json animations;  // named sequences, or null
    std::optional<std::vector<std::string>> emitterList;
    std::optional<std::string> path;
    double offsetX = 0, offsetY = 0;
    std::optional<double> anchorX, anchorY, speed;
    std::optional<int> layer;
    std::optional<double> durationDone;
    std::vector<SheetConfig> sheetConfigs;
    std::string fileType = "png";
    bool masked = false;
    bool maskCard = false;
    std::optional<element::mask::MaskConfig> maskConfig;
};

// A preset table: rows by key with the key of the fallback row.
struct PresetTable {
    std::vector<std::pair<std::string, EffectPreset>> rows;
    std::string fallback;
    // The key used for `key`: itself when the table has it, else the fallback's.
    const std::string& resolve(const std::string& key) const;
    const EffectPreset& row(const std::string& key) const;
};

// A preset built from one row: `sheet` names the sprite sheet (or the particle id).
class Preset : public platform::Group {
public:
    static std::shared_ptr<Preset> create(const std::string& className, const std::string& key, const EffectPreset& row,
                                          const std::string& sheet, int defaultLoopCount);

    EffectPreset config;
    const std::string& key() const { return key_; }  // the table key used (after the fallback)

    // Sprite rows: plays once or endlessly as the row says; particle rows: calls back when the
    // emitters are done. `random` starts a sprite on a random frame.
    virtual void run(std::function<void()> callback = nullptr, bool random = false);
    void runSequence(const std::string& sequence, bool random, std::function<void()> callback);
    bool hasSequence(const std::string& sequence) const;
    void stop(std::function<void()> onComplete);

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    const std::shared_ptr<Particle>& particle() const { return particle_; }
    const char* typeName() const override { return className_.c_str(); }

protected:
    void build(const std::string& className, const std::string& key, const EffectPreset& row, const std::string& sheet, int defaultLoopCount);

    std::string className_, key_;
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Particle> particle_;
};

// Sequence data of a row: its named sequences, or one of count/time/loop (the row's loop count,
// else `defaultLoopCount`), blend mode and filter.
nlohmann::json sequenceOf(const EffectPreset& row, int defaultLoopCount);

}  // namespace game::view::effect
