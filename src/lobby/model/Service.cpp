#include "lobby/model/Service.h"

namespace lobby::model {

void Service::startPreparation(std::int64_t seconds) {
    if (!cooldown_) cooldown_ = std::make_unique<core::helper::Cooldown>();
    core::helper::Cooldown::Options options;
    options.seconds = seconds + 1;
    // The countdown lives as long as the model; its callbacks end with it.
    options.onTick = [this](std::int64_t left) { preparationSeconds.set(left); };
    cooldown_->start(std::move(options));
}

}  // namespace lobby::model
