/*
 * Plays a sound file through the current audio controller. createEffect needs no display object:
 * it checks the file name and fills the options, and the scheduled start stores the handle of the
 * play in play_. cancel, pause and resume act on that handle once no pending start is left to deal
 * with.
 */
#include "core/animator/components/effects/EffectSound.h"

#include "core/ClassRegistry.h"
#include "core/animator/AudioController.h"
#include "core/animator/components/assets/Asset.h"
#include "core/helper/errorReport.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.effects.EffectSound", Effect,
                   [](const EffectArgs& a) { return std::make_shared<EffectSound>(a); });

void EffectSound::createEffect(const platform::DisplayObjectPtr&, const nlohmann::json& config, std::function<void()>) {
    const std::string file = resolver().text(config, "filename").value_or("");
    if (!isResourceName(file)) {
        report().warn(path("filename"), "bad sound name \"" + file + "\"");
        pending_ = false;
        return;
    }
    SoundOptions o;
    o.durationMs = resolver().number(params_, "time");
    o.fadeInMs = resolver().number(params_, "fadeIn");
    // iterations counts plays and loops counts repeats: 3 gives 2 loops, 1 gives 0, and 0 or less
    // is raised to 0 loops, which is still one play.
    if (auto n = resolver().number(params_, "iterations")) o.loops = std::max(0, static_cast<int>(*n) - 1);
    std::weak_ptr<Effect> weak = weak_from_this();
    scheduleStart([weak, file, o] {
        auto self = std::static_pointer_cast<EffectSound>(weak.lock());
        if (!self) return;
        // Without an audio controller nothing plays and play_ stays null, which the methods below
        // check before using it.
        if (auto audio = AudioController::current()) self->play_ = audio->playSound(file, o);
    });
}

void EffectSound::cancel() {
    if (cancelPending()) return;
    // The controller is looked up at each call and not stored, so it may be absent here even if it
    // was there at the start.
    auto audio = AudioController::current();
    if (!audio) core::helper::errorReport::logError("Audio controller is nil.", {{"name", name_}});
    else if (play_) audio->stopSound(play_);
}

void EffectSound::pause() {
    if (pausePending()) return;
    auto audio = AudioController::current();
    if (!audio) core::helper::errorReport::logError("Audio controller is nil.", {{"name", name_}});
    else if (play_) audio->pauseSound(play_);
}

void EffectSound::resume() {
    if (resumePending()) return;
    auto audio = AudioController::current();
    if (!audio) core::helper::errorReport::logError("Audio controller is nil.", {{"name", name_}});
    else if (play_) audio->resumeSound(play_);
}

}  // namespace core::animator
