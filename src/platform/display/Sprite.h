#pragma once
// A sprite plays sequences of image-sheet frames on the runtime clock. Its listeners get "sprite"
// events with the phases "began" (the first update after play()), "next" (the frame changed),
// "loop" (a pass ended and the next begins) and "ended" (the last pass ended; the sprite stops on
// its final frame).
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/ImageSheet.h"
#include "platform/runtime/Runtime.h"

namespace platform {

enum class LoopDirection { Forward, Bounce };

struct SpriteSequence {
    std::string name{};
    // Sheet frames (from 1) in play order; when empty, `count` frames from `start`.
    std::vector<int> frames{};
    int start = 1;
    int count = 1;
    // Milliseconds of one pass over the frames; 0 shows one frame per runtime frame.
    double time = 0;
    int loopCount = 0;  // 0: endless
    // Bounce plays forward and back again (1..n..1 is one pass).
    LoopDirection loopDirection = LoopDirection::Forward;

    std::vector<int> sheetFrames() const;
};

class Sprite : public DisplayObject {
public:
    // The first sequence is set at frame 1, paused. A sprite needs at least one sequence with at
    // least one frame that the sheet has; otherwise std::invalid_argument.
    static std::shared_ptr<Sprite> create(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences);

    Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences);
    ~Sprite() override;

    void play();
    void pause();
    // Selects a sequence by name at its frame 1, paused; an unknown name throws std::invalid_argument.
    void setSequence(const std::string& sequenceName);
    // Moves to frame `index` (from 1) of the current sequence, clamped to its frames.
    void setFrame(int index);

    bool isPlaying() const { return playing_; }
    int frame() const { return frame_; }            // position in the sequence, from 1
    int sheetFrame() const;                          // the sheet frame shown
    int numFrames() const;                           // frames of the current sequence
    const std::string& sequence() const { return sequences_[current_].name; }
    const std::vector<SpriteSequence>& sequences() const { return sequences_; }
    const ImageSheetPtr& sheet() const { return sheet_; }

    // The size of the shown frame (its untrimmed size), scaled by nothing.
    double width() const override;
    double height() const override;
    Bounds boundsInNode() const override { return sizedBox(width(), height()); }
    const char* typeName() const override { return "Sprite"; }

    // Moves the animation to the runtime time `nowMs`; the runtime's frame hook calls it.
    void update(double nowMs);

protected:
    void drawSelf(RenderContext& ctx, const Matrix& world, double alpha) override;
    void prepareSelf(RenderContext& ctx) override;
    void onRemove() override;

private:
    void startHook();
    void stopHook();
    void sendEvent(const char* phase);
    double frameDuration() const;

    ImageSheetPtr sheet_;
    std::vector<SpriteSequence> sequences_;
    std::vector<std::vector<int>> frames_;
    std::size_t current_ = 0;
    int frame_ = 1;
    bool playing_ = false;
    bool sendBegan_ = false;
    double startMs_ = 0;      // runtime time of step 0 of the current play
    long long stepsDone_ = 0; // steps shown since startMs_
    int stepOffset_ = 0;      // step at which the current play began
    bool ended_ = false;
    Runtime* hookRuntime_ = nullptr;
    Runtime::HookId hook_ = 0;
    std::weak_ptr<void> hookAlive_;  // expires when the runtime that holds the hook is gone
    TexturePtr label_;
};

}  // namespace platform
