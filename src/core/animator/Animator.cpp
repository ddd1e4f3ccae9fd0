#include "core/animator/Animator.h"
#include "core/AssetLoader.h"

#include "core/ClassRegistry.h"
#include "core/ProgrammingError.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/helper/ioHelper.h"
#include "core/widget/Group.h"
#include "core/widget/Text.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace core::animator {

namespace {
double num(const nlohmann::json& j, const char* key, double fallback) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<double>() : fallback;
}

void applyTransform(platform::DisplayObject& o, const nlohmann::json& t) {
    if (!t.is_object()) return;
    o.x = num(t, "ax", o.x);
    o.y = num(t, "ay", o.y);
    o.alpha = num(t, "alpha", o.alpha);
    o.xScale = num(t, "xScale", o.xScale);
    o.yScale = num(t, "yScale", o.yScale);
    o.rotation = num(t, "rotation", o.rotation);
    o.anchorX = num(t, "anchorX", o.anchorX);
    o.anchorY = num(t, "anchorY", o.anchorY);
}

std::string anyToText(const std::any& a) {
    if (const auto* s = std::any_cast<std::string>(&a)) return *s;
    if (const auto* d = std::any_cast<double>(&a)) return core::widget::Text::numberText(*d);
    if (const auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
    if (const auto* j = std::any_cast<nlohmann::json>(&a)) {
        if (j->is_string()) return j->get<std::string>();
        if (j->is_number()) return core::widget::Text::numberText(j->get<double>());
        if (j->is_null()) return "";
        return j->dump();
    }
    return "";
}
}  // namespace

std::shared_ptr<Animator> Animator::create(const std::string& fileName, DataBinding dataBinding) {
    auto text = core::helper::ioHelper::readFile(fileName);
    if (!text) throw ProgrammingError("Animator: cannot read " + fileName);
    nlohmann::json config = nlohmann::json::parse(*text, nullptr, false);
    if (config.is_discarded() || !config.is_object()) throw ProgrammingError("Animator: " + fileName + " is no layout");
    return createFromConfig(std::move(config), std::move(dataBinding));
}

std::shared_ptr<Animator> Animator::createFromConfig(nlohmann::json config, DataBinding dataBinding) {
    auto a = platform::makeDisplayObject<Animator>();
    a->config_ = std::move(config);
    a->binding_ = std::move(dataBinding);
    a->tag_ = core::helper::generateId();
    std::weak_ptr<Animator> weak = a;
    auto& global = a->binding_["global"];
    if (!global.count("startEffectGroup"))
        global["startEffectGroup"] = std::function<void(const std::string&)>([weak](const std::string& group) {
            if (auto self = weak.lock()) self->startEffectGroup(group);
        });
    a->build();
    return a;
}

void Animator::build() {
    const auto& assets = config_.value("assets", nlohmann::json::array());
    for (const auto& asset : assets) {
        if (!asset.value("instantiate", false)) continue;
        const std::string name = asset.value("name", "");
        auto object = buildAsset(name, "", nullptr, 0, 0);
        if (object) insert(object);
    }
    if (hasEffectGroup("default")) startEffectGroup("default");
}

const nlohmann::json* Animator::assetConfig(const std::string& name) const {
    auto it = config_.find("assets");
    if (it == config_.end() || !it->is_array()) return nullptr;
    for (const auto& a : *it)
        if (a.is_object() && a.value("name", "") == name) return &a;
    return nullptr;
}

std::any Animator::resolve(const nlohmann::json& value, const std::string& instance) const {
    if (value.is_object() && value.size() == 1 && value.contains("binding") && value["binding"].is_string()) {
        const std::string key = value["binding"].get<std::string>();
        for (const std::string& entry : {instance, std::string("global")}) {
            auto b = binding_.find(entry);
            if (b == binding_.end()) continue;
            auto v = b->second.find(key);
            if (v != b->second.end()) return v->second;
        }
        return {};
    }
    return value;
}

nlohmann::json Animator::resolveJson(const nlohmann::json& value, const std::string& instance) const {
    std::any a = resolve(value, instance);
    if (const auto* j = std::any_cast<nlohmann::json>(&a)) return *j;
    if (const auto* s = std::any_cast<std::string>(&a)) return *s;
    if (const auto* d = std::any_cast<double>(&a)) return *d;
    if (const auto* i = std::any_cast<int>(&a)) return *i;
    if (const auto* b = std::any_cast<bool>(&a)) return *b;
    return nullptr;
}

platform::DisplayObjectPtr Animator::buildAsset(const std::string& name, const std::string& tag,
                                                const nlohmann::json* transformation, double, double) {
    const nlohmann::json* cfg = assetConfig(name);
    if (!cfg) throw ProgrammingError("Animator: no asset named " + name);
    const std::string instance = name + tag;
    std::string type = cfg->value("type", "");
    if (!type.empty()) type[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(type[0])));
    const double w = num(*cfg, "width", 0), h = num(*cfg, "height", 0);
    platform::DisplayObjectPtr object;
    if (type == "group" || type == "grid") {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<core::widget::Group> grid;
        if (type == "grid") {
            grid = core::widget::Group::create(cfg->value("isHorizontal", ""));
            group = grid;
        } else {
            group = platform::Group::create();
        }
        for (const auto& child : cfg->value("children", nlohmann::json::array())) {
            // A child without a tag of its own takes its container's tag.
            std::string t = tag;
            if (child.contains("tag")) {
                const nlohmann::json v = resolveJson(child["tag"], instance);
                t = v.is_string() ? v.get<std::string>() : (v.is_number() ? core::widget::Text::numberText(v.get<double>()) : "");
            }
            const nlohmann::json* ct = child.contains("transformation") ? &child["transformation"] : nullptr;
            auto c = buildAsset(child.value("name", ""), t, ct, w, h);
            if (!c) continue;
            if (grid)
                grid->add(c, num(child, "offset", 0),
                          child.contains("alignment") ? std::optional<std::string>(child.value("alignment", ""))
                                                      : std::nullopt);
            else
                group->insert(c);
        }
        object = group;
    } else if (type == "image") {
        const std::string path = anyToText(resolve(cfg->value("filePath", nlohmann::json("")), instance));
        object = core::AssetLoader::instance().newImageRect(path, w, h);
    } else if (type == "rect") {
        auto r = platform::Rect::create(w, h);
        const auto color = resolveJson(cfg->value("color", nlohmann::json()), instance);
        if (color.is_array() && color.size() >= 3)
            r->setFillColor(color[0].get<float>(), color[1].get<float>(), color[2].get<float>(),
                            color.size() > 3 ? color[3].get<float>() : 1.0f);
        object = r;
    } else if (type == "text") {
        core::widget::TextOptions o;
        if (w > 0) o.width = w;
        if (h > 0) o.height = h;
        auto str = [&](const char* key) -> std::optional<std::string> {
            if (!cfg->contains(key)) return std::nullopt;
            return anyToText(resolve((*cfg)[key], instance));
        };
        o.fontSize = str("fontSize");
        o.fontColor = str("fontColor");
        o.horizontalAlign = str("horizontalAlign");
        o.verticalAlign = str("verticalAlign");
        o.borderColor = str("borderColor");
        if (cfg->contains("multiline")) o.multiline = cfg->value("multiline", false);
        object = core::widget::Text::create(anyToText(resolve(cfg->value("text", nlohmann::json("")), instance)), o);
    } else if (type == "class") {
        ClassArguments args;
        for (const auto& a : cfg->value("arguments", nlohmann::json::array())) args.push_back(resolve(a, instance));
        object = core::ClassRegistry::instance().build<platform::DisplayObject>(cfg->value("class", ""), args);
    } else {
        throw ProgrammingError("Animator: unknown asset type " + type);
    }
    nlohmann::json t = transformation ? *transformation : cfg->value("transformation", nlohmann::json::object());
    if (t.is_object())
        for (auto& [key, value] : t.items()) value = resolveJson(value, instance);
    applyTransform(*object, t);
    object->name = instance;
    assets_[instance] = object;
    return object;
}

platform::DisplayObjectPtr Animator::getDisplayObject(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
}

std::shared_ptr<AnimatorAsset> Animator::instantiateAsset(const std::string& configName, const std::string& tag,
                                                          const std::string& effectGroupName) {
    auto object = buildAsset(configName, tag, nullptr, 0, 0);
    insert(object);
    // The asset types built here take no effects at creation; callers start the group.
    (void)effectGroupName;
    return std::make_shared<AnimatorAsset>(object);
}

bool Animator::hasEffectGroup(const std::string& groupName) const {
    auto it = config_.find("effects");
    return it != config_.end() && it->is_object() && it->contains(groupName);
}

void Animator::startEffectGroup(const std::string& groupName) {
    if (!hasEffectGroup(groupName)) throw ProgrammingError("Animator: no effect group " + groupName);
    const auto& group = config_["effects"][groupName];
    for (auto it = group.begin(); it != group.end(); ++it)
        if (it->is_array())
            for (const auto& effect : *it) runEffect(it.key(), effect);
}

void Animator::runEffect(const std::string& listName, const nlohmann::json& effect) {
    const std::string type = effect.value("type", "");
    const nlohmann::json params = effect.value("params", nlohmann::json::object());
    const double delay = num(params, "delay", 0);
    if (type == "transition") {
        auto target = getDisplayObject(listName);
        if (!target) return;
        platform::TransitionParams p;
        for (const char* key : {"alpha", "x", "y", "xScale", "yScale", "rotation"})
            if (params.contains(key)) p.properties.emplace_back(key, resolveJson(params[key], listName).get<double>());
        p.time = num(params, "time", 500);
        p.delay = delay;
        p.iterations = static_cast<int>(num(params, "iterations", 1));
        p.transition = params.value("transition", "linear");
        p.tag = tag_;
        platform::runtime().transitions().to(target, std::move(p));
    } else if (type == "method") {
        std::any fn = resolve(params.value("method", nlohmann::json()), listName);
        auto call = [fn] {
            if (const auto* f = std::any_cast<std::function<void()>>(&fn); f && *f) (*f)();
        };
        if (delay <= 0) call();
        else
            core::timer().performWithDelay(delay, [call](const platform::TimerEvent&) { call(); }, tag_);
    } else {
        throw ProgrammingError("Animator: unknown effect type " + type);
    }
}

void Animator::onRemove() {
    if (platform::Runtime::exists()) {
        platform::runtime().transitions().cancelTag(tag_);
        core::timer().cancel(tag_);
    }
    Group::onRemove();
}

}  // namespace core::animator
