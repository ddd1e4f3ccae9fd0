#pragma once
// A display group built from a JSON layout ("game/config/animator/<path>.json") and a data
// binding, animated by timed effects in named effect groups.
//
// Layout: {"assets": [assetConfig...], "effects": {group: {listName: [effectConfig...]}}}. Assets
// with "instantiate" are built at construction (later ones on top), then the group "default"
// starts. An asset registers under its name plus tag; an effect list acts on the asset registered
// under the list's name. Asset and effect types: components/assets/Asset.h and
// components/effects/Effect.h; data binding: Binding.h; the names layouts may use: Catalogue.h.
//
// A layout fault (an unknown type, class, method, property, easing, filter or asset name, a path
// outside "game/assets/") is reported once with the file and the path of the value, and the rest
// of the layout still loads. A file that cannot be read, is larger than MAX_FILE_BYTES, nests
// deeper than MAX_DEPTH or is no JSON object is reported and is a ProgrammingError.
//
// Lifetime: removing the animator, or any application's "destroyApplication", cancels every timer
// and tween of its effects (they carry the animator's tag), so a pending effect never starts.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GlobalEvent.h"
#include "core/animator/AssetFactory.h"
#include "core/animator/Binding.h"
#include "core/animator/EffectFactory.h"
#include "platform/display/Group.h"

namespace core::animator {

struct EffectEntry {
    std::string type;
    std::shared_ptr<Effect> animatorComponent;
};

class Animator : public platform::Group, public AnimatorParent {
public:
    static constexpr const char* DIRECTORY = "game/config/animator/";
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
    static constexpr int MAX_DEPTH = 32;

    // fileName: the whole resource path ("game/config/animator/legend/OrbBar.json").
    static std::shared_ptr<Animator> create(const std::string& fileName, DataBinding dataBinding = {});
    // From a decoded layout; `fileName` names it in reports.
    static std::shared_ptr<Animator> createFromConfig(nlohmann::json config, DataBinding dataBinding = {},
                                                      const std::string& fileName = "(layout)");
    // Decodes a layout text within the size and depth bounds; none (reported) when refused.
    static std::optional<nlohmann::json> parseLayout(const std::string& text, const std::string& fileName);

    ~Animator() override;

    // Creates (and so starts) every effect of the group; a group the layout lacks starts nothing.
    void startEffectGroup(const std::string& groupName);
    // Builds the asset named `configName` under the registry name configName + tag, with the effect
    // lists of `effectGroupName`, on top of the animator. A name the layout lacks is a
    // ProgrammingError; null when the layout's asset could not be built (reported).
    std::shared_ptr<Asset> instantiateAsset(const std::string& configName, const std::string& tag = "",
                                            const std::string& effectGroupName = "default");
    Size getDimensions() const override;
    const AssetEntry* getAnimatorAsset(const std::string& name) const;
    platform::DisplayObjectPtr getDisplayObject(const std::string& name) const;
    // On every effect registered for the group (every group when none).
    void cancel(const std::optional<std::string>& groupName = std::nullopt);
    void pause(const std::optional<std::string>& groupName = std::nullopt);
    void resume(const std::optional<std::string>& groupName = std::nullopt);

    bool hasEffectGroup(const std::string& groupName) const;
    const std::string& animatorTag() const { return context_->animatorTag; }
    const nlohmann::json& animatorConfig() const { return context_->document; }
    const DataBinding& dataBinding() const { return context_->resolver.binding(); }
    // Registered effects of a group's list (tests and tools).
    const std::vector<EffectEntry>* effects(const std::string& groupName, const std::string& listName) const;

    const char* typeName() const override { return "core.animator.Animator"; }

protected:
    void onRemove() override;

private:
    void build();
    void stop();
    std::shared_ptr<AnimatorParent> self();
    AssetFactory assetFactory(const std::string& groupName);
    const nlohmann::json* assetConfig(const std::string& name, const std::string& tag);
    const nlohmann::json* effectConfig(const std::string& groupName, const std::string& listName) const;
    void addAsset(const std::string& name, const std::string& type, const std::shared_ptr<Asset>& asset);
    void removeEntries(const std::string& groupName, const std::string& name);
    template <class Fn>
    void forEffects(const std::optional<std::string>& groupName, Fn fn);

    ContextPtr context_;
    std::map<std::string, AssetEntry> assets_;
    std::map<std::string, std::map<std::string, std::vector<EffectEntry>>> effects_;
    GlobalEvent::Remover destroyListener_;
    bool stopped_ = false;
};

}  // namespace core::animator
