/*
 * Translates the animator's sound calls into calls on the game's audio controller. playSound wraps
 * the controller's handle in a Play, and the other three unwrap it to name the sound they act on.
 * Each call locks the weak reference first, so nothing happens once the controller is gone.
 */
#include "game/controller/audio/AnimatorSounds.h"

namespace game::controller::audio {

namespace {

struct Play : core::animator::SoundPlay {
    explicit Play(SoundHandlePtr h) : handle(std::move(h)) {}
    SoundHandlePtr handle;
};

// Null for a null play or one of another class; callers then skip the audio controller.
SoundHandlePtr handleOf(const core::animator::SoundPlayPtr& play) {
    auto p = std::dynamic_pointer_cast<const Play>(play);
    return p ? p->handle : nullptr;
}

}  // namespace

core::animator::SoundPlayPtr AnimatorSounds::playSound(const std::string& fileName,
                                                       const core::animator::SoundOptions& options) {
    auto audio = audio_.lock();
    if (!audio) return nullptr;
    SoundOptions o;
    o.loops = options.loops;
    o.durationMs = options.durationMs.value_or(-1);
    o.fadeInMs = options.fadeInMs.value_or(0);
    auto handle = audio->playSound(fileName, std::move(o));
    // No handle gives null, not a Play around an empty one.
    return handle ? std::make_shared<const Play>(std::move(handle)) : nullptr;
}

void AnimatorSounds::stopSound(const core::animator::SoundPlayPtr& play) {
    if (auto audio = audio_.lock(); audio && handleOf(play)) audio->stopSound(handleOf(play));
}

void AnimatorSounds::pauseSound(const core::animator::SoundPlayPtr& play) {
    if (auto audio = audio_.lock(); audio && handleOf(play)) audio->pauseSound(handleOf(play));
}

void AnimatorSounds::resumeSound(const core::animator::SoundPlayPtr& play) {
    if (auto audio = audio_.lock(); audio && handleOf(play)) audio->resumeSound(handleOf(play));
}

}  // namespace game::controller::audio
