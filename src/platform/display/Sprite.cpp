/*
 * Plays frame sequences by computing the frame from elapsed time, not by counting calls. play()
 * notes the start time and registers a frame hook, through which the runtime calls update() until
 * the sprite pauses, ends or is removed. The position is stepOffset_ plus the steps since
 * startMs_, and update() derives both the pass and the frame from that sum. Listeners run inside
 * update() and may pause, restart or remove the sprite, so state is stored before events go out.
 */
#include "platform/display/Sprite.h"

#include <cmath>
#include <stdexcept>

#include "platform/display/Draw.h"

namespace platform {

namespace {
constexpr int SPRITE_HOOK_ORDER = -10;  // before "enterFrame" listeners and drawing
}

std::vector<int> SpriteSequence::sheetFrames() const {
    if (!frames.empty()) return frames;
    // Start 5 with count 3 gives 5, 6, 7. A count of 0 or less gives an empty list, which the
    // constructor rejects.
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(start + i);
    return out;
}

std::shared_ptr<Sprite> Sprite::create(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences) {
    return makeDisplayObject<Sprite>(std::move(sheet), std::move(sequences));
}

Sprite::Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences)
    : sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
    if (!sheet_) throw std::invalid_argument("Sprite: no image sheet");
    if (sequences_.empty()) throw std::invalid_argument("Sprite: no sequence");
    for (const auto& s : sequences_) {
        // Resolved and checked once, at the same index as the sequence, which is why width() and
        // height() can use the sheet's frame without a null check.
        auto frames = s.sheetFrames();
        if (frames.empty()) throw std::invalid_argument("Sprite: sequence \"" + s.name + "\" has no frames");
        for (int f : frames)
            if (!sheet_->frame(f))
                throw std::invalid_argument("Sprite: sequence \"" + s.name + "\" names frame " + std::to_string(f) +
                                            " that the sheet lacks");
        frames_.push_back(std::move(frames));
    }
}

Sprite::~Sprite() { stopHook(); }

int Sprite::numFrames() const { return static_cast<int>(frames_[current_].size()); }

int Sprite::sheetFrame() const { return frames_[current_][static_cast<std::size_t>(frame_ - 1)]; }

double Sprite::width() const { return sheet_->frame(sheetFrame())->fullWidth(); }
double Sprite::height() const { return sheet_->frame(sheetFrame())->fullHeight(); }

double Sprite::frameDuration() const {
    const SpriteSequence& s = sequences_[current_];
    // A step lasts time / n in both directions, so a bounce pass takes longer than `time`: 4
    // frames in 400 ms give 100 ms a step, and 6 steps take 600 ms.
    if (s.time > 0) return s.time / numFrames();
    return Runtime::exists() ? Runtime::current().frameIntervalMs() : 1000.0 / 30;
}

void Sprite::startHook() {
    if (hook_ || !Runtime::exists()) return;
    hookRuntime_ = &Runtime::current();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    // The closure holds the one lasting reference to this token, so hookAlive_ expires when the
    // runtime destroys the hook. The weak pointer to the sprite keeps the hook from prolonging its
    // life.
    auto alive = std::make_shared<int>(0);
    hookAlive_ = alive;
    hook_ = hookRuntime_->addFrameHook(SPRITE_HOOK_ORDER, [weak, alive](double now) {
        if (auto self = weak.lock()) static_cast<Sprite&>(*self).update(now);
    });
}

void Sprite::stopHook() {
    if (!hook_) return;
    // Once the token has expired, hookRuntime_ may point to a destroyed runtime and must not be
    // used.
    if (!hookAlive_.expired()) hookRuntime_->removeFrameHook(hook_);
    hook_ = 0;
    hookRuntime_ = nullptr;
}

void Sprite::sendEvent(const char* phase) {
    DisplayEvent e;
    e.name = "sprite";
    e.phase = phase;
    e.time = Runtime::exists() ? Runtime::current().nowMs() : 0;
    dispatchEvent(std::move(e));
}

void Sprite::play() {
    if (playing_ || isRemoved()) return;
    // After the last pass playing starts over at frame 1; after a pause it goes on from
    // stepOffset_.
    if (ended_) {
        ended_ = false;
        frame_ = 1;
        stepOffset_ = 0;
    }
    playing_ = true;
    sendBegan_ = true;
    startMs_ = Runtime::exists() ? Runtime::current().nowMs() : 0;
    stepsDone_ = 0;
    startHook();
}

void Sprite::pause() {
    if (!playing_) return;
    playing_ = false;
    // Moves the finished steps into the offset, as the next play counts from a new start time.
    // Pausing 350 ms into steps of 100 ms keeps 3 steps and drops the remaining 50 ms.
    stepOffset_ += static_cast<int>(stepsDone_);
    stepsDone_ = 0;
    stopHook();
}

void Sprite::setSequence(const std::string& sequenceName) {
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].name != sequenceName) continue;
        // Must come before the resets, because pause() adds the finished steps to stepOffset_. An
        // unknown name never gets here, so it leaves the playing sequence untouched.
        pause();
        current_ = i;
        frame_ = 1;
        stepOffset_ = 0;
        ended_ = false;
        invalidateContent();
        return;
    }
    throw std::invalid_argument("Sprite: no sequence \"" + sequenceName + "\"");
}

void Sprite::setFrame(int index) {
    const bool wasPlaying = playing_;
    pause();
    frame_ = std::clamp(index, 1, numFrames());
    // Counts passes afresh from here; in a bounce sequence the frame is taken on its forward half.
    stepOffset_ = frame_ - 1;
    ended_ = false;
    invalidateContent();
    // Resumes without play(), so moving the frame while playing sends no further "began".
    if (wasPlaying) {
        playing_ = true;
        startMs_ = Runtime::exists() ? Runtime::current().nowMs() : 0;
        startHook();
    }
}

void Sprite::update(double nowMs) {
    if (!playing_ || isRemoved()) return;
    if (sendBegan_) {
        sendBegan_ = false;
        sendEvent("began");
        if (!playing_ || isRemoved()) return;
    }
    const SpriteSequence& s = sequences_[current_];
    const int n = numFrames();
    // Bounce does not show the end frames twice in a row: 4 frames make 6 steps, shown as 1 2 3 4
    // 3 2. A single frame has nothing to bounce and makes 1 step.
    const long long passSteps = (s.loopDirection == LoopDirection::Bounce && n > 1) ? 2LL * n - 2 : n;
    const double d = frameDuration();
    // The small addition keeps a quotient such as 2.9999999999 from losing a step to rounding. A
    // late update may jump several steps and still sends at most one event for them.
    const long long steps = static_cast<long long>(std::floor((nowMs - startMs_) / d + 1e-9));
    if (steps <= stepsDone_) return;
    const long long before = stepOffset_ + stepsDone_;
    const long long total = stepOffset_ + steps;
    stepsDone_ = steps;
    const long long passBefore = before / passSteps, pass = total / passSteps;
    auto frameAt = [&](long long step) {
        const long long p = step % passSteps;
        return static_cast<int>((p < n ? p : passSteps - p) + 1);
    };
    // With 4 frames forward and loopCount 2, step 8 is the first of pass 2 and ends the play on
    // frame 4. Everything is stopped before "ended" goes out, so a listener can call play() again.
    if (s.loopCount > 0 && pass >= s.loopCount) {
        frame_ = s.loopDirection == LoopDirection::Bounce ? 1 : n;
        invalidateContent();
        playing_ = false;
        ended_ = true;
        stopHook();
        sendEvent("ended");
        return;
    }
    const int previous = frame_;
    frame_ = frameAt(total);
    if (frame_ != previous) invalidateContent();
    // When a new pass begins, "loop" goes out in place of "next", even if the frame number stayed
    // the same.
    if (pass > passBefore) sendEvent("loop");
    else if (frame_ != previous) sendEvent("next");
}

void Sprite::drawSelf(RenderContext& ctx, const Matrix& world, double a) {
    const double w = width(), h = height();
    if (!drawSheetFrame(ctx, *this, world, w, h, a, *sheet_, sheetFrame()))
        drawPlaceholder(ctx, *this, world, w, h, drawColor(a).a, fileNameOf(sheet_->path()), label_);
}

void Sprite::prepareSelf(RenderContext& ctx) {
    // The label is made once, and only while the sheet has no texture to draw.
    if (!label_ && !sheet_->texture(ctx.renderer, ctx.display))
        preparePlaceholder(ctx, width(), height(), fileNameOf(sheet_->path()), label_);
}

void Sprite::onRemove() {
    playing_ = false;
    stopHook();
    label_.reset();
}

}  // namespace platform
