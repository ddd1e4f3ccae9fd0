#include "core/animator/components/assets/Asset.h"

#include <algorithm>
#include <cctype>

#include "core/AssetLoader.h"
#include "core/ClassRegistry.h"
#include "core/animator/AssetFactory.h"
#include "core/animator/EffectObjects.h"
#include "core/widget/Group.h"
#include "core/widget/Text.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"

namespace core::animator {

namespace {

constexpr const char* ASSET_PREFIX = "game/assets/";

AssetText::Translator& translator() {
    static AssetText::Translator t;
    return t;
}

template <class T>
void registerAsset(const char* type) {
    core::registerClass<Asset>(std::string("core.animator.components.assets.Asset") + type,
                               [](const AssetArgs& a) { return std::make_shared<T>(a); });
}

const bool registered = [] {
    registerAsset<AssetGroup>("Group");
    registerAsset<AssetGrid>("Grid");
    registerAsset<AssetClass>("Class");
    registerAsset<AssetImage>("Image");
    registerAsset<AssetParticle>("Particle");
    registerAsset<AssetRect>("Rect");
    registerAsset<AssetSprite>("Sprite");
    registerAsset<AssetText>("Text");
    return true;
}();

platform::Color colorOf(const nlohmann::json& c) {
    auto channel = [&](const char* k, double fallback) {
        auto it = c.find(k);
        return static_cast<float>(std::clamp(it != c.end() && it->is_number() ? it->get<double>() : fallback, 0.0, 1.0));
    };
    return {channel("red", 0), channel("green", 0), channel("blue", 0), channel("alpha", 1)};
}

}  // namespace

bool isAssetPath(const std::string& path) {
    if (path.rfind(ASSET_PREFIX, 0) != 0) return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool isResourceName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// ---- Asset

Asset::Asset(AssetArgs args) : AnimatorComponent(args.context), args_(std::move(args)) {}

std::string Asset::className(const std::string& type) {
    std::string t = type;
    if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    return "core.animator.components.assets.Asset" + t;
}

Size Asset::parentSize() const {
    auto p = parent_.lock();
    return p ? p->getDimensions() : Size{};
}

bool Asset::init(const std::shared_ptr<AnimatorParent>& parent, const std::string& name, const nlohmann::json& config,
                 const std::string& tag, const nlohmann::json* transformation) {
    parent_ = parent;
    name_ = name;
    type_ = textField(config, "type");
    path_ = context_->assetPath(&config);
    customSize_ = hasCustomDimensions(config);
    size_ = computeDimensions(parentSize(), config);
    const std::string registryName = name + tag;
    object_ = createAsset(config, args_.getEffectConfig ? args_.getEffectConfig(registryName) : nullptr, tag);
    if (!object_) return false;
    const nlohmann::json* t = transformation;
    if (!t) {
        auto it = config.find("transformation");
        if (it != config.end()) t = &*it;
    }
    if (t) applyTransform(parentSize(), *object_, *t);
    object_->name = registryName;
    if (args_.onCreate) args_.onCreate(registryName, type_, shared_from_this());
    return true;
}

// ---- containers

platform::DisplayObjectPtr AssetAbstractContainer::createAsset(const nlohmann::json& config,
                                                              const nlohmann::json* effectConfig,
                                                              const std::string& tag) {
    auto container = createContainer(config, effectConfig);
    if (shouldAnchorChildren(config)) container->anchorChildren = true;
    object_ = container;  // children read this container's size as their parent's
    auto children = config.find("children");
    if (children == config.end() || !children->is_array()) return container;
    for (std::size_t i = 0; i < children->size(); ++i) {
        const auto& child = (*children)[i];
        const std::string childPath = path("children[" + std::to_string(i) + "]");
        if (!child.is_object() || !child.contains("name") || !child["name"].is_string()) {
            report().warn(childPath, "a child entry needs a name");
            continue;
        }
        const std::string childTag = tag + resolver().text(child, "tag").value_or("");
        const nlohmann::json* t = child.contains("transformation") ? &child["transformation"] : nullptr;
        auto asset = args_.assetFactory->create(shared_from_this(), child["name"].get<std::string>(), t, childTag,
                                                childPath + ".name");
        if (asset) addToContainer(*container, asset, child);
    }
    return container;
}

std::shared_ptr<platform::Group> AssetGroup::createContainer(const nlohmann::json&, const nlohmann::json*) {
    auto group = platform::Group::create();
    if (customSize_) {
        auto area = platform::Rect::create(size_.width, size_.height);
        area->alpha = 0;
        group->insert(area);
    }
    return group;
}

bool AssetGroup::shouldAnchorChildren(const nlohmann::json&) const { return customSize_; }

void AssetGroup::addToContainer(platform::Group& container, const std::shared_ptr<Asset>& asset, const nlohmann::json&) {
    container.insert(asset->getDisplayObject());
}

std::shared_ptr<platform::Group> AssetGrid::createContainer(const nlohmann::json& config, const nlohmann::json*) {
    core::widget::GroupPadding padding;
    if (auto p = resolver().json(config, "padding"); p && p->is_object()) {
        padding.head = resolver().number(*p, "head");
        padding.tail = resolver().number(*p, "tail");
    }
    const std::string alignment = resolver().text(config, "alignment").value_or("");
    return core::widget::Group::create(alignment == "horizontal" ? "horizontal" : "", padding);
}

bool AssetGrid::shouldAnchorChildren(const nlohmann::json& config) const {
    auto t = config.find("transformation");
    return t != config.end() && t->is_object() && (t->contains("anchorX") || t->contains("anchorY"));
}

void AssetGrid::addToContainer(platform::Group& container, const std::shared_ptr<Asset>& asset,
                               const nlohmann::json& child) {
    auto& grid = static_cast<core::widget::Group&>(container);
    grid.add(asset->getDisplayObject(), resolver().number(child, "offset").value_or(0), resolver().text(child, "alignment"));
}

// ---- class

platform::DisplayObjectPtr AssetClass::createAsset(const nlohmann::json& config, const nlohmann::json*,
                                                   const std::string&) {
    const std::string name = resolver().text(config, "class").value_or("");
    auto& registry = core::ClassRegistry::instance();
    if (!registry.canBuild<platform::DisplayObject, ClassArguments>(name)) {
        report().warn(path("class"), "unknown class \"" + name + "\"");
        return nullptr;
    }
    ClassArguments arguments;
    if (auto it = config.find("arguments"); it != config.end()) {
        std::any list = resolver().value(*it);
        if (const auto* j = std::any_cast<nlohmann::json>(&list)) arguments = resolver().argumentList(*j);
        else if (const auto* a = std::any_cast<ClassArguments>(&list)) arguments = *a;
    }
    return registry.build<platform::DisplayObject>(name, arguments);
}

// ---- image

const std::vector<std::pair<std::string, float>>& AssetImage::bloomDefaults() {
    static const std::vector<std::pair<std::string, float>> d{
        {"levels.white", 0.843f},          {"levels.black", 0.565f},           {"levels.gamma", 1.0f},
        {"add.alpha", 1.0f},               {"blur.horizontal.blurSize", 8.0f}, {"blur.horizontal.sigma", 128.0f},
        {"blur.vertical.blurSize", 8.0f}, {"blur.vertical.sigma", 128.0f}};
    return d;
}

const std::vector<std::pair<std::string, float>>& AssetImage::blurDefaults() {
    static const std::vector<std::pair<std::string, float>> d{{"horizontal.blurSize", 8.0f},
                                                              {"horizontal.sigma", 128.0f},
                                                              {"vertical.blurSize", 8.0f},
                                                              {"vertical.sigma", 128.0f}};
    return d;
}

platform::DisplayObjectPtr AssetImage::createAsset(const nlohmann::json& config, const nlohmann::json*,
                                                   const std::string&) {
    const std::string file = resolver().text(config, "filename").value_or("");
    if (!isAssetPath(file)) {
        report().warn(path("filename"), "image outside game/assets/: \"" + file + "\"");
        return nullptr;
    }
    auto image = core::AssetLoader::instance().newImageRect(file, size_.width, size_.height);
    if (auto mask = resolver().text(config, "mask")) {
        if (isAssetPath(*mask)) image->setMask(core::AssetLoader::instance().newMask(*mask).string());
        else report().warn(path("mask"), "mask outside game/assets/: \"" + *mask + "\"");
    }
    if (auto blend = resolver().text(config, "blendMode")) {
        if (auto mode = catalogue::blendMode(*blend)) image->blendMode = *mode;
        else report().warn(path("blendMode"), "unknown blend mode \"" + *blend + "\"");
    }
    if (auto effect = config.find("effect"); effect != config.end() && effect->is_object()) {
        const std::string filter = textField(*effect, "name");
        if (!catalogue::isFilter(filter)) {
            report().warn(path("effect.name"), "unknown filter \"" + filter + "\"");
        } else {
            platform::Filter f{filter, {}};
            const auto& params = field(*effect, "params");
            const auto* defaults = filter == "filter.bloom"    ? &bloomDefaults()
                                   : filter == "blur.gaussian" ? &blurDefaults()
                                                               : nullptr;
            if (defaults) {
                for (const auto& [key, value] : *defaults) {
                    auto it = params.find(key);
                    f.params[key] = it != params.end() && it->is_number() ? it->get<float>() : value;
                }
            }
            for (auto it = params.begin(); it != params.end(); ++it) {
                if (!catalogue::filterHasParam(filter, it.key())) {
                    report().warn(path("effect.params." + it.key()), "unknown filter parameter \"" + it.key() + "\"");
                    continue;
                }
                if (!it->is_number()) {
                    report().warn(path("effect.params." + it.key()), "a filter parameter needs a number");
                    continue;
                }
                if (!defaults) f.params[it.key()] = it->get<float>();
            }
            image->setFilter(std::move(f));
        }
    }
    if (auto p = config.find("path"); p != config.end() && p->is_object()) {
        for (auto it = p->begin(); it != p->end(); ++it) {
            const std::string property = "path." + it.key();
            if (!catalogue::isDisplayProperty(property) || !it->is_number()) {
                report().warn(path("path." + it.key()), "unknown property \"" + property + "\"");
                continue;
            }
            image->tweenSet(property, it->get<double>());
        }
    }
    return image;
}

// ---- particle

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
    std::vector<std::pair<std::string, nlohmann::json>> placed;
    if (auto e = resolver().json(config, "emitter"); e && e->is_array())
        for (const auto& entry : *e) {
            const std::string n = textField(entry, "name");
            if (!isResourceName(n)) continue;
            options.emitters.push_back(n);
            if (entry.contains("transform")) placed.emplace_back(n, entry["transform"]);
        }
    if (!effectConfig->empty()) {
        const auto& first = (*effectConfig)[0];
        if (first.contains("params")) options.durationMs = resolver().number(first["params"], "time");
    }
    options.blendMode = resolver().text(config, "blendMode");
    auto particle = registry.build<AnimatorParticle>(PARTICLE_CLASS, options);
    for (const auto& [n, t] : placed)
        if (auto emitter = particle->emitter(n)) applyTransform(size_, *emitter, t);
    return particle;
}

// ---- rect

platform::DisplayObjectPtr AssetRect::createAsset(const nlohmann::json& config, const nlohmann::json*,
                                                  const std::string&) {
    auto rect = platform::Rect::create(size_.width, size_.height);
    const nlohmann::json params = resolver().json(config, "params").value_or(nlohmann::json::object());
    const auto p = resolver().plainCopy(params);
    if (auto it = p.find("fillColor"); it != p.end() && it->is_object()) rect->fill = colorOf(*it);
    if (auto it = p.find("strokeColor"); it != p.end() && it->is_object()) rect->strokeColor = colorOf(*it);
    if (auto it = p.find("strokeWidth"); it != p.end() && it->is_number()) rect->strokeWidth = it->get<double>();
    return rect;
}

// ---- sprite

platform::DisplayObjectPtr AssetSprite::createAsset(const nlohmann::json& config, const nlohmann::json* effectConfig,
                                                    const std::string&) {
    const nlohmann::json* spriteEffect = nullptr;
    if (effectConfig && effectConfig->is_array())
        for (const auto& e : *effectConfig)
            if (e.is_object() && textField(e, "type") == "sprite") {
                spriteEffect = &e;
                break;
            }
    if (!spriteEffect) {
        report().warn(path("name"), "AssetSprite: can't find effect config of type sprite");
        return nullptr;
    }
    SpriteOptions options;
    options.filename = resolver().text(config, "filename").value_or("");
    if (!isResourceName(options.filename)) {
        report().warn(path("filename"), "bad sprite-sheet name \"" + options.filename + "\"");
        return nullptr;
    }
    nlohmann::json sequence = config.contains("sequenceData") ? resolver().plainCopy(config["sequenceData"])
                                                              : nlohmann::json::object();
    const nlohmann::json params = field(*spriteEffect, "params");
    auto take = [&](nlohmann::json& seq, const nlohmann::json& p) {
        if (!seq.is_object() || !p.is_object()) return;
        if (auto t = resolver().number(p, "time")) seq["time"] = *t;
        if (auto n = resolver().number(p, "iterations")) seq["loopCount"] = *n;
        else seq.erase("loopCount");
    };
    if (sequence.is_array()) {
        for (std::size_t i = 0; i < sequence.size(); ++i)
            if (params.is_array() && i < params.size()) take(sequence[i], params[i]);
    } else {
        take(sequence, params);
    }
    options.sequenceData = sequence;
    options.scale = resolver().number(config, "scale").value_or(2);
    options.imageType = resolver().text(config, "imageType").value_or("png");
    if (options.imageType != "png" && options.imageType != "jpg") {
        report().warn(path("imageType"), "unknown image type \"" + options.imageType + "\"");
        options.imageType = "png";
    }
    options.hasAnimatedMask = resolver().flag(config, "hasAnimatedMask").value_or(false);
    auto& registry = core::ClassRegistry::instance();
    std::shared_ptr<AnimatorSprite> sprite = registry.canBuild<AnimatorSprite, SpriteOptions>(SPRITE_CLASS)
                                                 ? registry.build<AnimatorSprite>(SPRITE_CLASS, options)
                                                 : BasicSprite::create(options);
    if (customSize_ && sprite->frameWidth() > 0 && sprite->frameHeight() > 0) {
        sprite->xScale = size_.width / sprite->frameWidth();
        sprite->yScale = size_.height / sprite->frameHeight();
    }
    if (auto mask = resolver().text(config, "mask")) {
        if (isAssetPath(*mask)) sprite->setMask(core::AssetLoader::instance().newMask(*mask).string());
        else report().warn(path("mask"), "mask outside game/assets/: \"" + *mask + "\"");
    }
    return sprite;
}

// ---- text

void AssetText::setTranslator(Translator t) { translator() = std::move(t); }

platform::DisplayObjectPtr AssetText::createAsset(const nlohmann::json& config, const nlohmann::json*,
                                                  const std::string&) {
    auto optionsValue = resolver().json(config, "options");
    if (!optionsValue || !optionsValue->is_object()) {
        report().warn(path("options"), "a text needs options");
        return nullptr;
    }
    nlohmann::json options = resolver().plainCopy(*optionsValue);
    if (customSize_) {
        options["width"] = size_.width;
        options["height"] = size_.height;
    }
    std::string text;
    std::any value = resolver().read(config, "text");
    if (auto s = toText(value)) {
        text = *s;
    } else if (isTable(value)) {
        const nlohmann::json t = resolver().plainCopy(toJson(value).value_or(nlohmann::json::object()));
        const std::string category = textField(t, "category");
        const std::string key = t.is_object() && t.contains("key") ? toText(std::any(t["key"])).value_or("") : "";
        const nlohmann::json replacer = field(t, "replacer");
        text = translator() ? translator()(category, key, replacer) : "*" + key + "*";
    }
    auto widget = core::widget::Text::create(text, core::widget::TextOptions::fromJson(options));
    if (auto it = options.find("outlineColor"); it != options.end() && it->is_string())
        widget->addBorder(it->get<std::string>());
    return widget;
}

}  // namespace core::animator
