/*
 * Keeps one process-wide provider function and asks it again on each current() call, so no
 * controller is cached here.
 */
#include "core/animator/AudioController.h"

namespace core::animator {

namespace {
AudioController::Provider& provider() {
    static AudioController::Provider p;
    return p;
}
}  // namespace

void AudioController::setProvider(Provider p) { provider() = std::move(p); }

std::shared_ptr<AudioController> AudioController::current() { return provider() ? provider()() : nullptr; }

}  // namespace core::animator
