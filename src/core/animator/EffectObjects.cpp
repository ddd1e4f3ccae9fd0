/*
 * Turns the sprite options of a layout into a playing sprite that reports its end to a callback.
 * The sequence data is bounded first, because the placeholder sheet is sized from it; sheet and
 * sequences then go into one inner sprite. A natural end, an early end at a chosen frame and an
 * outside stop all pass through the same finish step, so the callback given to a run is called at
 * most once.
 */
#include "core/animator/EffectObjects.h"

#include <algorithm>
#include <filesystem>

#include "core/AssetLoader.h"
#include "core/animator/Binding.h"
#include "core/helper/ioHelper.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/BoundedJson.h"

namespace core::animator {

namespace {

constexpr double PLACEHOLDER_FRAME = 100;

// A missing key, or data that is not an object, goes in as an empty value and so gives the
// fallback.
int whole(const nlohmann::json& j, const char* key, int fallback) {
    return toWhole(j.is_object() && j.contains(key) ? std::any(j[key]) : std::any()).value_or(fallback);
}

std::vector<platform::SpriteSequence> sequencesOf(const nlohmann::json& data) {
    std::vector<platform::SpriteSequence> out;
    auto one = [](const nlohmann::json& s, std::string name) {
        platform::SpriteSequence q;
        q.name = std::move(name);
        // The start is bounded before the count, whose limit depends on it: start 1000 with count
        // 100 gives 1024 - 1000 + 1 = 25 frames, ending at 1024. That limit is never below 1, as
        // std::clamp needs.
        q.start = std::clamp(whole(s, "start", 1), 1, BasicSprite::MAX_FRAMES);
        q.count = std::clamp(whole(s, "count", 1), 1, BasicSprite::MAX_FRAMES - q.start + 1);
        q.time = std::max(0, whole(s, "time", 0));
        q.loopCount = std::max(0, whole(s, "loopCount", 0));
        return q;
    };
    // In an array, entries that are not objects are skipped; a single object is called "effect"
    // whatever name it carries.
    if (data.is_array()) {
        for (const auto& s : data)
            if (s.is_object()) out.push_back(one(s, textField(s, "name").empty() ? "effect" : textField(s, "name")));
    } else if (data.is_object()) {
        out.push_back(one(data, "effect"));
    }
    // With nothing usable, the fallbacks make one sequence "effect" of frame 1 alone, so the
    // sprite has something to play.
    if (out.empty()) out.push_back(one(nlohmann::json::object(), "effect"));
    return out;
}

// A descriptor that is absent, unreadable, not an object or refused with std::invalid_argument
// leads to the placeholder sheet instead of failing the sprite.
platform::ImageSheetPtr sheetFor(const SpriteOptions& o, const std::vector<platform::SpriteSequence>& sequences) {
    const std::string image = BasicSprite::sheetImage(o);
    const std::string stem = image.substr(0, image.size() - o.imageType.size() - 1);
    const auto descriptor = core::AssetLoader::instance().resolve(stem + ".json");
    if (!descriptor.empty() && std::filesystem::exists(descriptor)) {
        if (auto text = core::helper::ioHelper::readFile(stem + ".json")) {
            auto json = platform::json::parseBounded(*text).value_or(nlohmann::json());
            if (json.is_object() && json.contains("sheet")) json = json["sheet"];
            try {
                if (json.is_object()) return core::AssetLoader::instance().newImageSheet(image, json);
            } catch (const std::invalid_argument&) {
            }
        }
    }
    // The sheet must reach the last frame of the furthest sequence: start 5 with count 6 needs 5 +
    // 6 - 1 = 10 frames, laid in a row from x = 0 to x = 900.
    int frames = 1;
    for (const auto& s : sequences) frames = std::max(frames, s.start + s.count - 1);
    frames = std::min(frames, BasicSprite::MAX_FRAMES);
    platform::SheetOptions options;
    for (int i = 0; i < frames; ++i)
        options.frames.push_back({.x = i * PLACEHOLDER_FRAME, .y = 0, .width = PLACEHOLDER_FRAME, .height = PLACEHOLDER_FRAME});
    return platform::ImageSheet::create(core::AssetLoader::instance().resolve(image).string(), std::move(options));
}

}  // namespace

std::string BasicSprite::sheetImage(const SpriteOptions& o) {
    std::string base = o.filename;
    std::replace(base.begin(), base.end(), '.', '/');
    return "game/assets/img/effect/" + base + "." + o.imageType;
}

std::shared_ptr<BasicSprite> BasicSprite::create(const SpriteOptions& options) {
    auto s = platform::makeDisplayObject<BasicSprite>();
    auto sequences = sequencesOf(options.sequenceData);
    if (options.sequenceData.is_object() && options.sequenceData.contains("frameDone"))
        s->frameDone_ = whole(options.sequenceData, "frameDone", 0);
    // Must come before the sequences are moved into the sprite, since the sheet is sized from
    // them.
    auto sheet = sheetFor(options, sequences);
    s->sprite_ = platform::Sprite::create(std::move(sheet), std::move(sequences));
    // Sheets are drawn at scale 2; another scale shows them larger or smaller.
    s->sprite_->xScale = s->sprite_->yScale = options.scale > 0 ? options.scale / 2 : 1;
    s->insert(s->sprite_);
    // The listener belongs to the sprite and the sprite to this object, so a strong pointer here
    // would close a cycle and keep both alive.
    std::weak_ptr<BasicSprite> weak = s;
    s->sprite_->addEventListener("sprite", [weak](const platform::DisplayEvent& e) {
        auto self = weak.lock();
        if (!self) return false;
        if (e.phase == "ended") self->finish();
        else if (e.phase == "next" && self->frameDone_ && self->sprite_->frame() >= *self->frameDone_) {
            self->frameDone_.reset();
            self->finish();
        }
        return false;
    });
    return s;
}

void BasicSprite::run(std::function<void()> onFinish, const std::optional<std::string>& sequence) {
    onFinish_ = std::move(onFinish);
    if (sequence) {
        // An unknown name is ignored, and the sprite plays the sequence it already has.
        const auto& all = sprite_->sequences();
        if (std::any_of(all.begin(), all.end(), [&](const auto& q) { return q.name == *sequence; }))
            sprite_->setSequence(*sequence);
    }
    sprite_->play();
}

void BasicSprite::finish() {
    // The callback is taken out before the call, so it may call run again without its new callback
    // being wiped; a second finish finds nothing to call.
    auto f = std::move(onFinish_);
    onFinish_ = nullptr;
    if (f) f();
}

void BasicSprite::stop() {
    sprite_->pause();
    finish();
}

void BasicSprite::pause() { sprite_->pause(); }

double BasicSprite::frameWidth() const { return sprite_->width() * sprite_->xScale; }
double BasicSprite::frameHeight() const { return sprite_->height() * sprite_->yScale; }

}  // namespace core::animator
