/*
 * Plays sprite-sheet animations, with an optional mask that moves along with the frames. create()
 * turns the JSON description into sequences, builds the platform sprite from cached sheets and
 * listens to its events. The run methods store the finish callback and start playing;
 * onSpriteEvent() then steps the mask and calls back at "frameDone" or at the end of the sequence.
 * The mask either follows the sprite's own sheet frame or steps through a separate mask sheet,
 * depending on whether maskInfo_ is set. The caches are function-local statics shared by every
 * sprite.
 */
#include "game/view/effect/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "core/AssetLoader.h"
#include "core/ClassRegistry.h"
#include "core/ProgrammingError.h"
#include "core/animator/Binding.h"
#include "core/helper/errorReport.h"
#include "game/view/effect/Watchdog.h"

namespace game::view::effect {

namespace sheets {

assets::SheetInfoPtr descriptor(const std::string& sheetName) {
    static std::map<std::string, assets::SheetInfoPtr> cache;
    auto& slot = cache[sheetName];
    if (!slot) slot = assets::SheetInfo::load("game.assets.img.effect." + sheetName);
    return slot;
}

bool exists(const std::string& sheetName) {
    // Looks for the descriptor's .json file without loading it, so a missing sheet can be tested
    // before create() asks for its descriptor.
    return std::filesystem::exists(core::AssetLoader::instance().resolve(pathOf(sheetName) + ".json"));
}

std::string pathOf(const std::string& sheetName) {
    std::string p = sheetName;
    std::replace(p.begin(), p.end(), '.', '/');
    return "game/assets/img/effect/" + p;
}

std::string maskFile(const std::string& sheetName) {
    static std::map<std::string, std::string> cache;
    auto& slot = cache[sheetName];
    if (slot.empty()) slot = core::AssetLoader::instance().newMask(pathOf(sheetName) + "_mask.jpg").string();
    return slot;
}

}  // namespace sheets

namespace {

int whole(const nlohmann::json& j, const char* key, int fallback) {
    // The fallback covers a description that is not an object, a missing key and a value that
    // toWhole() can't convert.
    if (!j.is_object() || !j.contains(key)) return fallback;
    return core::animator::toWhole(std::any(j[key])).value_or(fallback);
}

platform::ImageSheetPtr imageSheet(const std::string& sheetName, const std::string& imageType, const assets::SheetInfo& info) {
    static std::map<std::string, platform::ImageSheetPtr> cache;
    // The image type is part of the key, so the png and the jpg of one sheet get separate entries.
    const std::string file = sheets::pathOf(sheetName) + "." + imageType;
    auto& slot = cache[file];
    if (!slot) slot = core::AssetLoader::instance().newImageSheet(file, info.getSheet());
    return slot;
}

std::mt19937& rng() {
    static std::mt19937 r{std::random_device{}()};
    return r;
}

// Frames count from 1. The lower limit of 1 keeps the range valid for a count of 0, as the
// distribution must not get a maximum below its minimum.
int randomFrame(int count) { return std::uniform_int_distribution<int>(1, std::max(1, count))(rng()); }

}  // namespace

std::shared_ptr<Sprite> Sprite::create(const std::string& spriteSheet, nlohmann::json sequenceData, double scale,
                                       const std::string& imageType, bool isMasked) {
    auto s = platform::makeDisplayObject<Sprite>();
    s->sheetName_ = spriteSheet;
    s->imageType_ = imageType.empty() ? "png" : imageType;
    s->sequenceData = std::move(sequenceData);
    s->info_ = sheets::descriptor(spriteSheet);
    const int sheetFrames = std::max(1, s->info_->frameCount());
    // Resolves the mask path for a jpg sheet even when it is not masked, which fills the cache for
    // later calls.
    if (s->imageType_ == "jpg") sheets::maskFile(spriteSheet);

    std::vector<platform::SpriteSequence> sequences;
    auto one = [&](const nlohmann::json& d, std::string name) {
        platform::SpriteSequence q;
        q.name = std::move(name);
        // Start is clamped first because the limit for count depends on it. On a sheet of 20
        // frames, start 15 with count 10 gives count 6, so frames 15 to 20 play; start 0 becomes
        // 1.
        q.start = std::clamp(whole(d, "start", 1), 1, sheetFrames);
        q.count = std::clamp(whole(d, "count", sheetFrames), 1, sheetFrames - q.start + 1);
        q.time = std::max(0, whole(d, "time", 1000));
        q.loopCount = std::max(0, whole(d, "loopCount", 0));
        return q;
    };
    const auto& d = s->sequenceData;
    // Entries without a string name are skipped, since a sequence is selected by its name. If none
    // is left, the default "effect" sequence below takes their place.
    if (d.is_array()) {
        for (const auto& q : d)
            if (q.is_object() && q.contains("name") && q["name"].is_string()) sequences.push_back(one(q, q["name"]));
    }
    if (sequences.empty()) sequences.push_back(one(d.is_object() ? d : nlohmann::json::object(), "effect"));

    s->sprite_ = platform::Sprite::create(imageSheet(spriteSheet, s->imageType_, *s->info_), std::move(sequences));
    s->sprite_->anchorX = s->sprite_->anchorY = 0.5;
    // Blend mode and filter are read from the object form alone; a list of sequences sets neither.
    if (d.is_object()) {
        if (d.contains("blendMode") && d["blendMode"].is_string())
            if (auto b = platform::blendModeFromName(d["blendMode"].get<std::string>())) s->sprite_->blendMode = *b;
        if (d.contains("filterName") && d["filterName"].is_string())
            s->sprite_->setFilter({d["filterName"].get<std::string>(), {}});
    }
    if (isMasked && s->imageType_ == "jpg") {
        s->masked_ = true;
        s->sprite_->setMask(sheets::maskFile(spriteSheet));
        s->alignMask(*s->info_, s->sprite_->sheetFrame());
    }
    s->sprite_->xScale = s->sprite_->yScale = scale;
    s->insert(s->sprite_);
    // The listener is stored in sprite_, which this object owns. A strong pointer here would form
    // a cycle and keep both alive.
    std::weak_ptr<Sprite> weak = s;
    s->sprite_->addEventListener("sprite", [weak](const platform::DisplayEvent& e) {
        if (auto self = weak.lock()) self->onSpriteEvent(e);
        return false;
    });
    return s;
}

void Sprite::onSpriteEvent(const platform::DisplayEvent& e) {
    if (sequenceData.is_object() && sequenceData.contains("frameDone")) {
        const int done = whole(sequenceData, "frameDone", 0);
        // Compares with >= so that a frame passed over between two events still counts. With
        // "frameDone" 12 the first event at frame 12 or later calls back while the sprite plays
        // on. The key is erased before finish(), so a callback that starts the sprite again does
        // not meet it a second time.
        if (sprite_->frame() >= done) {
            sequenceData.erase("frameDone");
            finish();
        }
    }
    // A frame advance: "next", or "loop" when a pass starts over at its first frame.
    if ((e.phase == "next" || e.phase == "loop") && masked_ && imageType_ == "jpg") stepMask();
    if (e.phase == "ended") finish();
}

void Sprite::finish() {
    // Emptied before the call, so a later "ended" after "frameDone" finds nothing to call, and the
    // callback may start a new run that sets its own onFinish.
    auto f = std::move(onFinish);
    onFinish = nullptr;
    if (f) f();
}

void Sprite::runFromFrame(std::function<void()> callback, std::optional<int> frameNumber) {
    // The first sequence is the fallback; one named "effect" wins wherever it stands in the list.
    // Its time is per pass, so 500 ms with loopCount 3 is watched for 1500 ms. loopCount 0 means
    // endless and gets no watch.
    const auto* seq = &sprite_->sequences().front();
    for (const auto& q : sprite_->sequences())
        if (q.name == "effect") seq = &q;
    // A sequence that ends is watched; an endless one never calls back.
    if (callback && seq->loopCount > 0 && !isRemoved()) callback = watch("Sprite " + sheetName_, seq->time * seq->loopCount, std::move(callback));
    // Stored before the removal check, so that finish() can call it at once for a removed sprite.
    // A callback still pending from an earlier run is replaced without being called.
    onFinish = std::move(callback);
    if (isRemoved()) {
        core::helper::errorReport::logWarning("Sprite", "Called run on an Sprite that does not exist anymore");
        finish();
        return;
    }
    if (sprite_->sequence() != "effect" && hasSequence("effect")) sprite_->setSequence("effect");
    sprite_->setFrame(frameNumber.value_or(1));
    sprite_->play();
}

void Sprite::run(std::function<void()> callback, bool random) {
    runFromFrame(std::move(callback), random ? std::optional<int>(randomFrame(sprite_->numFrames())) : std::nullopt);
}

void Sprite::run(std::function<void()> callback, const std::optional<std::string>& sequence) {
    // Only the runFromFrame() path wraps the callback with watch(); runSequence() stores it as
    // given.
    if (sequence && *sequence != "effect") runSequence(*sequence, false, std::move(callback));
    else runFromFrame(std::move(callback));
}

bool Sprite::hasSequence(const std::string& sequence) const {
    const auto& all = sprite_->sequences();
    return std::any_of(all.begin(), all.end(), [&](const auto& q) { return q.name == sequence; });
}

void Sprite::runSequence(const std::string& sequence, bool random, std::function<void()> callback) {
    // A removed sprite is treated like an unknown name: the caller gets its callback at once
    // instead of waiting for an end that won't come.
    if (isRemoved() || !hasSequence(sequence)) {
        sprite_->pause();
        if (callback) callback();
        return;
    }
    onFinish = std::move(callback);
    sprite_->setSequence(sequence);
    // The random frame is drawn after the switch, because numFrames() must be that of the new
    // sequence.
    if (random) sprite_->setFrame(randomFrame(sprite_->numFrames()));
    sprite_->play();
}

void Sprite::stop(std::function<void()> onComplete) {
    // Unlike stop() without arguments, this leaves a pending onFinish stored and uncalled.
    sprite_->pause();
    if (onComplete) onComplete();
}

void Sprite::stop() {
    sprite_->pause();
    finish();
}

void Sprite::pause() { sprite_->pause(); }
// The scale sits on the inner sprite, not on this group, so it is multiplied in here: a frame 100
// wide at the default scale 2 gives 200.
double Sprite::frameWidth() const { return sprite_->width() * sprite_->xScale; }
double Sprite::frameHeight() const { return sprite_->height() * sprite_->yScale; }

void Sprite::onRemove() {
    if (sprite_) sprite_->pause();
    onFinish = nullptr;
    Group::onRemove();
}

void Sprite::alignMask(const assets::SheetInfo& info, int frame) {
    // A frame number without an entry leaves the mask where it was.
    const auto* f = info.frame(frame);
    if (!f) return;
    // Shifts the mask image, which covers the whole sheet, so that the centre of this frame's area
    // lies on the sprite's centre. For a sheet 1000 wide and a frame at x 200 with width 100,
    // maskX is 500 - 50 - 200 = 250.
    sprite_->maskX = info.sheetContentWidth() / 2 - f->width / 2 - f->x;
    sprite_->maskY = info.sheetContentHeight() / 2 - f->height / 2 - f->y;
}

void Sprite::setAnimatedMask(const std::string& maskSheetName, int frameCount, int startFrame) {
    // The frame positions come from the "_mask" descriptor, while maskFile() takes the plain name
    // and adds the suffix itself.
    maskInfo_ = sheets::descriptor(maskSheetName + "_mask");
    sprite_->setMask(sheets::maskFile(maskSheetName));
    masked_ = true;
    maskFrames_ = std::max(1, frameCount);
    maskFrame_ = std::clamp(startFrame, 1, maskFrames_);
    // Direction 0 holds the mask at the start frame until runMask() sets it moving. Steps come
    // from the sprite's frame events, and just for jpg sheets.
    maskDirection_ = 0;
    alignMask(*maskInfo_, maskFrame_);
}

void Sprite::runMask(bool playReverse) {
    // Shows the first or last mask frame at once. The sprite is not started here; the mask moves
    // on with the next frame events while it plays.
    maskFrame_ = playReverse ? maskFrames_ : 1;
    maskDirection_ = playReverse ? -1 : 1;
    if (maskInfo_) alignMask(*maskInfo_, maskFrame_);
}

void Sprite::setMaskFrame(int frameIndex) {
    // Leaves the direction alone, so a mask that is running goes on from the frame set here.
    maskFrame_ = std::clamp(frameIndex, 1, maskFrames_);
    if (maskInfo_) alignMask(*maskInfo_, maskFrame_);
}

void Sprite::stepMask() {
    // Without an animated mask, the mask follows the sheet frame the sprite shows now.
    if (!maskInfo_) {
        alignMask(*info_, sprite_->sheetFrame());
        return;
    }
    if (maskDirection_ == 0) return;
    // Moves one mask frame per sprite frame and holds at either end instead of looping. With 3
    // frames going forward it shows 1, 2, 3; the next step gives 4, which is set back to 3 and
    // ends the movement.
    maskFrame_ += maskDirection_;
    if (maskFrame_ < 1) {
        maskFrame_ = 1;
        maskDirection_ = 0;
    } else if (maskFrame_ > maskFrames_) {
        maskFrame_ = maskFrames_;
        maskDirection_ = 0;
    }
    alignMask(*maskInfo_, maskFrame_);
}

// Layouts may name sheets that have no descriptor yet; those keep the core's placeholder sprite.
ORV_REGISTER_CLASS(core::animator::SPRITE_CLASS, core::animator::AnimatorSprite, [](const core::animator::SpriteOptions& o) {
    if (!sheets::exists(o.filename)) return std::static_pointer_cast<core::animator::AnimatorSprite>(core::animator::BasicSprite::create(o));
    return std::static_pointer_cast<core::animator::AnimatorSprite>(
        Sprite::create(o.filename, o.sequenceData, o.scale, o.imageType, o.hasAnimatedMask));
});

}  // namespace game::view::effect
