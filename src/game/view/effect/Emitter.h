#pragma once
// One particle emitter from its parameter file "game/assets/img/effect/particle/<fileName>.json"
// (read from the resources only, parsed once per file and kept). Sizes and radii are multiplied by
// the scale; a given duration (ms) replaces the file's. Built stopped.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/Emitter.h"

namespace game::view::effect {

struct EmitterOptions {
    std::string fileName;
    double scale = 1;
    std::optional<double> duration;  // ms
};

class Emitter : public platform::Emitter {
public:
    // A missing or unreadable parameter file is a ProgrammingError.
    static std::shared_ptr<Emitter> create(const EmitterOptions& options);

    // Starts emitting; unless endless, onComplete after getCompleteDuration() ms.
    void run(std::function<void()> onComplete);
    std::optional<double> getCompleteDuration() const;  // none for an endless emitter
    double getEmitterDuration() const;                    // ms; -1 endless
    double lifespanMs() const;                            // longest particle life
    const std::string& fileName() const { return options_.fileName; }
    const char* typeName() const override { return "game.view.effect.Emitter"; }

    // The parsed parameter file of that name (cached); null when it is missing or refused.
    static std::shared_ptr<const nlohmann::json> parameters(const std::string& fileName);

protected:
    void onRemove() override;

private:
    EmitterOptions options_;
    platform::TimerHandle timer_;
};

}  // namespace game::view::effect
