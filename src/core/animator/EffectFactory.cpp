/*
 * Builds one effect of a group from its configuration and works out when it starts. create()
 * validates the params and type, lets startTime() follow the chain of triggers, then constructs
 * the effect, announces it through onCreate_ and initializes it with the display object of the
 * asset of the same name. Faults of the layout are reported with their path and give null. Because
 * the announcement precedes init(), a null result can follow an effect that onCreate_ has already
 * received.
 */
#include "core/animator/EffectFactory.h"

#include "core/ClassRegistry.h"

#include <algorithm>
#include <exception>

namespace core::animator {

namespace {
// A start within 0 and MAX_LAYOUT_VALUE ms.
double boundedStart(double start) { return std::clamp(boundedValue(start), 0.0, MAX_LAYOUT_VALUE); }
}  // namespace

EffectFactory::EffectFactory(ContextPtr context, std::string groupName, GetEffectConfig getEffectConfig,
                             AssetProvider assetProvider, OnCreateEffect onCreate, OnRemove onRemove)
    : context_(std::move(context)),
      groupName_(std::move(groupName)),
      getEffectConfig_(std::move(getEffectConfig)),
      assetProvider_(std::move(assetProvider)),
      onCreate_(std::move(onCreate)),
      onRemove_(std::move(onRemove)) {}

// Adds the effect's own delay to the moment its trigger fires, found by recursion over the
// triggering effects. With a delay of 100, a timestamp of 0.5, a triggering time of 400 and a
// triggering start of 200, the result is 100 + 0.5 * 400 + 200 = 500. None means that a link of
// the chain is broken, and the effect is then not built.
std::optional<double> EffectFactory::startTime(const nlohmann::json& config, const std::string& path, int depth) const {
    const auto& r = context_->resolver;
    const nlohmann::json* common = Effect::commonParams(config);
    const nlohmann::json& params = common ? *common : field(config, "params");
    double start = r.number(params, "delay").value_or(0);
    auto trigger = params.find("trigger");
    if (trigger == params.end() || !trigger->is_object()) return start;
    // Two effects that trigger each other would recurse without end; the depth limit stops them.
    if (depth >= MAX_TRIGGER_DEPTH) {
        context_->report.warn(path + ".params.trigger", "trigger chain too long (or circular)");
        return std::nullopt;
    }
    const std::string list = textField(*trigger, "name");
    const auto index = r.number(*trigger, "index");
    const nlohmann::json* effects = getEffectConfig_(list);
    // The layout counts effects from 1. The range is checked on the double, before the cast below,
    // so an index of 0 cannot wrap around when 1 is subtracted.
    if (!effects || !effects->is_array() || !index || *index < 1 || *index > static_cast<double>(effects->size())) {
        context_->report.warn(path + ".params.trigger", "trigger names no effect of the group");
        return std::nullopt;
    }
    const std::size_t i = static_cast<std::size_t>(*index) - 1;
    const nlohmann::json& triggering = (*effects)[i];
    const nlohmann::json* tcommon = Effect::commonParams(triggering);
    const nlohmann::json& tparams = tcommon ? *tcommon : field(triggering, "params");
    const auto time = r.number(tparams, "time");
    // The time is required even when the trigger has no timestamp, although the product would then
    // be 0.
    if (!time) {
        context_->report.warn(path + ".params.trigger", "the triggering effect gives no time");
        return std::nullopt;
    }
    // Names the triggering effect with its zero-based position, as create() does, so a fault
    // further down the chain is reported where it sits.
    const std::string tpath = "effects." + groupName_ + "." + list + "[" + std::to_string(i) + "]";
    auto offset = startTime(triggering, tpath, depth + 1);
    if (!offset) return std::nullopt;
    // The timestamp is a fraction of the triggering effect's time: 0 is its start and 1 the end of
    // that time. The sum is not bounded here; create() bounds the total when it passes it to
    // init().
    return start + r.number(*trigger, "timestamp").value_or(0) * *time + *offset;
}

std::shared_ptr<Effect> EffectFactory::create(const std::string& name, const nlohmann::json& config, std::size_t index) {
    const std::string path = "effects." + groupName_ + "." + name + "[" + std::to_string(index) + "]";
    // Must come before startTime() and init(), whose binding lookups use the current instance.
    context_->resolver.setInstance(name);
    if (!Effect::commonParams(config)) {
        context_->report.warn(path + ".params", "an effect needs params");
        return nullptr;
    }
    const std::string type = textField(config, "type");
    const std::string className = Effect::className(type);
    auto& registry = core::ClassRegistry::instance();
    if (type.empty() || !registry.canBuild<Effect, EffectArgs>(className)) {
        context_->report.warn(path + ".type", "unknown effect type \"" + type + "\"");
        return nullptr;
    }
    // Resolved before spend() and construction, so an effect with a broken trigger goes no
    // further.
    auto start = startTime(config, path);
    if (!start) return nullptr;
    if (!context_->spend(path)) return nullptr;
    auto effect = registry.build<Effect>(className, EffectArgs{context_, onRemove_});
    // The asset may be missing or have no component; the effect is then initialized with a null
    // object and a default Size.
    const AssetEntry* asset = assetProvider_ ? assetProvider_(name) : nullptr;
    platform::DisplayObjectPtr object;
    Size parent;
    if (asset && asset->animatorComponent) {
        object = asset->animatorComponent->getDisplayObject();
        if (auto p = asset->animatorComponent->getAnimatorParent()) parent = p->getDimensions();
    }
    // Registered first, so that an effect finishing at once drops its own entry.
    if (onCreate_) onCreate_(name, type, effect);
    // A layout is outside input: an effect whose objects refuse its values is left inert.
    try {
        effect->init(parent, name, object, config, boundedStart(*start), path);
    } catch (const std::exception& e) {
        context_->report.warn(path, std::string("the effect cannot be built: ") + e.what());
        return nullptr;
    }
    return effect;
}

}  // namespace core::animator
