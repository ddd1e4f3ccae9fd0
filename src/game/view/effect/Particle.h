#pragma once
// A group of emitters that calls back when all are done and then removes itself. With a list,
// one emitter per name from the files "<id as folders>/<name>"; without, one emitter from the file
// `id` itself. Removing the group early drops its callback (it is not called). An endless emitter
// never reports, so such a group neither completes nor removes itself; nor does an empty one.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/animator/EffectObjects.h"
#include "game/view/effect/Emitter.h"

namespace game::view::effect {

class Particle : public core::animator::AnimatorParticle {
public:
    static std::shared_ptr<Particle> create(const std::string& id, const std::optional<std::vector<std::string>>& emitterList = std::nullopt,
                                            std::optional<double> duration = std::nullopt,
                                            const std::optional<std::string>& blendMode = std::nullopt);

    void run(std::function<void()> onComplete) override;
    // Stops every emitter and calls back after the longest particle life.
    void stop(std::function<void()> onComplete);
    void stop() override { stop(nullptr); }
    void pause() override;
    std::shared_ptr<Emitter> getEmitterById(const std::string& id) const;
    platform::DisplayObjectPtr emitter(const std::string& name) override { return getEmitterById(name); }
    double duration() const { return duration_; }  // longest emitter duration (ms)
    int pending() const { return pending_; }
    const char* typeName() const override { return "game.view.effect.Particle"; }

protected:
    // Called first by run(); presets place or move the group here.
    virtual void onStart() {}
    void build(const std::string& id, const std::optional<std::vector<std::string>>& emitterList, std::optional<double> duration,
               const std::optional<std::string>& blendMode);
    void onRemove() override;

    struct Options {
        std::optional<double> durationToComplete;  // ms after run() instead of the emitters' end
    } options;
    std::vector<std::pair<std::string, std::shared_ptr<Emitter>>> emitterList;

private:
    void complete();
    std::function<void()> onComplete_;
    std::string id_;
    int pending_ = 0;
    double duration_ = 0;
    platform::TimerHandle timer_;
};

}  // namespace game::view::effect
