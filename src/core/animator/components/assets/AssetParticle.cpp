/*
 * Gathers filename, emitters, emission time and blend mode into one options record, builds the
 * particle group through the class registry, then places its emitters. Without the registered
 * particle class, an effect list or a usable filename it reports and returns null.
 */
#include "core/animator/components/assets/AssetParticle.h"

#include "core/ClassRegistry.h"
#include "core/animator/EffectObjects.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.assets.AssetParticle", Asset,
                   [](const AssetArgs& a) { return std::make_shared<AssetParticle>(a); });

platform::DisplayObjectPtr AssetParticle::createAsset(const nlohmann::json& config, const nlohmann::json* effectConfig,
                                                      const std::string&) {
    auto& registry = core::ClassRegistry::instance();
    if (!registry.canBuild<AnimatorParticle, ParticleOptions>(PARTICLE_CLASS)) {
        report().warn(path("type"), "particle effects are not available");
        return nullptr;
    }
    if (!effectConfig || !effectConfig->is_array()) {
        report().warn(path("name"), "a particle asset needs an effect list of its name in the group");
        return nullptr;
    }
    ParticleOptions options;
    options.filename = resolver().text(config, "filename").value_or("");
    if (!isResourceName(options.filename)) {
        report().warn(path("filename"), "bad particle id \"" + options.filename + "\"");
        return nullptr;
    }
    // Transforms wait here because the emitters are reached through the particle, which is built
    // only after the options are complete.
    std::vector<std::pair<std::string, nlohmann::json>> placed;
    if (auto e = resolver().json(config, "emitter"); e && e->is_array())
        for (const auto& entry : *e) {
            const std::string n = textField(entry, "name");
            // An entry with a bad name is skipped without a report, together with its transform.
            if (!isResourceName(n)) continue;
            options.emitters.push_back(n);
            if (entry.contains("transform")) placed.emplace_back(n, entry["transform"]);
        }
    // An empty list passes the check above and leaves durationMs as ParticleOptions sets it.
    if (!effectConfig->empty()) {
        const auto& first = (*effectConfig)[0];
        if (first.contains("params")) options.durationMs = resolver().number(first["params"], "time");
    }
    options.blendMode = resolver().text(config, "blendMode");
    auto particle = registry.build<AnimatorParticle>(PARTICLE_CLASS, options);
    // A name for which the particle gives no emitter loses its transform.
    for (const auto& [n, t] : placed)
        if (auto emitter = particle->emitter(n)) applyTransform(size_, *emitter, t);
    return particle;
}

}  // namespace core::animator
