/*
 * Builds a display group from a JSON layout and runs its effects. createFromConfig() fills the
 * shared context, lets validate() report unknown names, then calls build(), which creates the
 * assets flagged for it and starts the group "default". The factories reach back through callbacks
 * to look up layout entries and to fill assets_ and effects_. Those callbacks hold weak
 * references, so they do nothing once the animator is gone. Pointers into the context's document
 * are handed out throughout, so it must stay unchanged after setup. stop() ends everything that
 * carries the animator's tag and is final.
 */
#include "core/animator/Animator.h"

#include <algorithm>
#include <utility>

#include "core/ClassRegistry.h"
#include "core/ProgrammingError.h"
#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "core/helper/errorReport.h"
#include "core/helper/ioHelper.h"
#include "platform/display/Display.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/Runtime.h"

namespace core::animator {

namespace {

// Reports the names of a layout that no code knows, whether or not the layout uses them.
void validate(const AnimatorContext& c) {
    // This pass only warns and leaves the document as it is, so faulty entries are still there
    // afterwards and build() and the lookups check shapes again.
    const auto& doc = c.document;
    auto& registry = core::ClassRegistry::instance();
    if (auto assets = doc.find("assets"); assets != doc.end()) {
        if (!assets->is_array()) c.report.warn("assets", "assets must be a list");
        else
            for (std::size_t i = 0; i < assets->size(); ++i) {
                const auto& a = (*assets)[i];
                const std::string p = "assets[" + std::to_string(i) + "]";
                if (!a.is_object()) {
                    c.report.warn(p, "an asset must be an object");
                    continue;
                }
                const std::string type = textField(a, "type");
                if (type.empty() || !registry.canBuild<Asset, AssetArgs>(Asset::className(type))) {
                    c.report.warn(p + ".type", "unknown asset type \"" + type + "\"");
                    continue;
                }
                // Both sides go through className(), so the test is on the resulting class name
                // and not on the layout's spelling. In the checks below, a class or blend mode
                // that is not a string is passed over without a warning.
                if (Asset::className(type) == Asset::className("class")) {
                    auto cls = a.find("class");
                    if (cls != a.end() && cls->is_string() &&
                        !registry.canBuild<platform::DisplayObject, ClassArguments>(cls->get<std::string>()))
                        c.report.warn(p + ".class", "unknown class \"" + cls->get<std::string>() + "\"");
                }
                if (auto b = a.find("blendMode"); b != a.end() && b->is_string() && !catalogue::blendMode(*b))
                    c.report.warn(p + ".blendMode", "unknown blend mode \"" + b->get<std::string>() + "\"");
                if (auto e = a.find("effect"); e != a.end() && e->is_object()) {
                    const std::string f = textField(*e, "name");
                    if (!catalogue::isFilter(f)) c.report.warn(p + ".effect.name", "unknown filter \"" + f + "\"");
                }
            }
    }
    auto effects = doc.find("effects");
    if (effects == doc.end()) return;
    if (!effects->is_object()) {
        c.report.warn("effects", "effects must be an object of groups");
        return;
    }
    for (auto g = effects->begin(); g != effects->end(); ++g) {
        if (!g->is_object()) {
            c.report.warn("effects." + g.key(), "an effect group must be an object of lists");
            continue;
        }
        for (auto l = g->begin(); l != g->end(); ++l) {
            // The path names the exact value at fault: a bad type in the second entry of list
            // "logo" in group "default" is reported as effects.default.logo[1].type.
            const std::string lp = "effects." + g.key() + "." + l.key();
            if (!l->is_array()) {
                c.report.warn(lp, "an effect list must be a list");
                continue;
            }
            for (std::size_t i = 0; i < l->size(); ++i) {
                const auto& e = (*l)[i];
                const std::string p = lp + "[" + std::to_string(i) + "]";
                // An entry that is no object gets an empty type and so is reported as an unknown
                // type, without a lookup by key.
                const std::string type = e.is_object() ? textField(e, "type") : "";
                if (type.empty() || !registry.canBuild<Effect, EffectArgs>(Effect::className(type))) {
                    c.report.warn(p + ".type", "unknown effect type \"" + type + "\"");
                    continue;
                }
                const nlohmann::json* params = Effect::commonParams(e);
                if (!params) {
                    c.report.warn(p + ".params", "an effect needs params");
                    continue;
                }
                if (auto t = params->find("transition"); t != params->end() && t->is_string() &&
                                                         !catalogue::isEasing(t->get<std::string>()))
                    c.report.warn(p + ".params.transition", "unknown easing \"" + t->get<std::string>() + "\"");
            }
        }
    }
}

}  // namespace

std::optional<nlohmann::json> Animator::parseLayout(const std::string& text, const std::string& fileName) {
    // Each refusal goes through here, so it is logged with its file before the caller sees an
    // empty result. create() then turns that result into an exception.
    auto refuse = [&](const std::string& why) -> std::optional<nlohmann::json> {
        core::helper::errorReport::logError("Animator: layout refused: " + why, {{"file", fileName}});
        return std::nullopt;
    };
    std::string error;
    // The bounds are handed to the parser, 1 << 20 = 1048576 bytes and 32 levels, so they limit
    // the parsing itself and not just its result.
    auto config = platform::json::parseBounded(
        text, {.maxBytes = MAX_FILE_BYTES, .maxDepth = static_cast<std::size_t>(MAX_DEPTH)}, &error);
    if (!config) return refuse(error);
    // A top-level list is valid JSON but is refused, as the sections are looked up by key.
    if (!config->is_object()) return refuse("no JSON object");
    return config;
}

std::shared_ptr<Animator> Animator::create(const std::string& fileName, DataBinding dataBinding) {
    auto text = core::helper::ioHelper::readFile(fileName);
    if (!text) throw ProgrammingError("Animator: cannot read " + fileName);
    auto config = parseLayout(*text, fileName);
    if (!config) throw ProgrammingError("Animator: " + fileName + " is no layout");
    return createFromConfig(std::move(*config), std::move(dataBinding), fileName);
}

std::shared_ptr<Animator> Animator::createFromConfig(nlohmann::json config, DataBinding dataBinding,
                                                     const std::string& fileName) {
    auto a = platform::makeDisplayObject<Animator>();
    a->context_ = std::make_shared<AnimatorContext>();
    a->context_->document = std::move(config);
    // The index is built from the document, so the document has to be in its final place first.
    a->context_->indexAssets();
    a->context_->report = DocumentReport(fileName);
    a->context_->animatorTag = core::helper::generateId();
    // The closures below are kept by the animator's own context and by the global event. A strong
    // pointer in either would keep the animator alive.
    std::weak_ptr<Animator> weak = a;
    auto& global = dataBinding["global"];
    // A "startEffectGroup" supplied by the caller wins. The default has to be added before the
    // binding is moved into the resolver.
    if (!global.count("startEffectGroup"))
        global["startEffectGroup"] = std::function<void(const std::string&)>([weak](const std::string& group) {
            if (auto self = weak.lock()) self->startEffectGroup(group);
        });
    a->context_->resolver = BindingResolver(std::move(dataBinding));
    validate(*a->context_);
    a->destroyListener_ = core::globalEvent().addListener(
        "destroyApplication", [weak](const GlobalEvent::Sender&, const nlohmann::json&) {
            if (auto self = weak.lock()) self->stop();
        });
    // Comes last because it needs the resolver, the report and the tag, and also
    // shared_from_this(), which does not work inside a constructor.
    a->build();
    return a;
}

Animator::~Animator() {
    // Dropped without removal: its timers and tweens go too.
    if (context_) stop();
}

std::shared_ptr<AnimatorParent> Animator::self() {
    // The shared pointer comes from the display object side, so it is cast down to Animator before
    // it can convert to the other base, AnimatorParent.
    return std::static_pointer_cast<Animator>(shared_from_this());
}

void Animator::build() {
    const auto& doc = context_->document;
    auto assets = doc.find("assets");
    if (assets != doc.end() && assets->is_array()) {
        AnimatorContext::BuildScope scope(*context_);
        auto factory = assetFactory("default");
        for (const auto& asset : *assets) {
            // Entries without the flag are not built here, but instantiateAsset() can still build
            // them by name.
            if (!asset.is_object() || flagField(asset, "instantiate", false) != true) continue;
            const std::string name = textField(asset, "name");
            // Compares addresses, not content: of two entries named "logo" only the one that the
            // lookup returns is built. The call also points the resolver at this name before the
            // asset is created.
            if (assetConfig(name, "") != &asset) continue;  // a later entry of a taken name is never found
            if (auto built = factory.create(self(), name, nullptr, "", context_->assetPath(&asset) + ".name"))
                insert(built->getDisplayObject());
        }
    }
    // Effects find their assets by registered name, so the assets have to be registered by now.
    startEffectGroup("default");
}

// The callbacks given to the factory find an asset's configuration, find an effect list and
// register the finished asset. The group name is fixed in the second one, so assets from this
// factory take their effect lists from that group alone.
AssetFactory Animator::assetFactory(const std::string& groupName) {
    std::weak_ptr<Animator> weak = std::static_pointer_cast<Animator>(shared_from_this());
    return AssetFactory(
        context_,
        [weak](const std::string& name, const std::string& tag) -> const nlohmann::json* {
            auto self = weak.lock();
            return self ? self->assetConfig(name, tag) : nullptr;
        },
        [weak, groupName](const std::string& list) -> const nlohmann::json* {
            auto self = weak.lock();
            return self ? self->effectConfig(groupName, list) : nullptr;
        },
        [weak](const std::string& name, const std::string& type, const std::shared_ptr<Asset>& asset) {
            if (auto self = weak.lock()) self->addAsset(name, type, asset);
        });
}

const nlohmann::json* Animator::assetConfig(const std::string& name, const std::string& tag) {
    // The lookup has a side effect, even when it finds nothing: for name "orb" and tag "2" the
    // resolver's instance becomes "orb2", while the layout is still searched for "orb".
    context_->resolver.setInstance(name + tag);
    return context_->findAsset(name);
}

const nlohmann::json* Animator::effectConfig(const std::string& groupName, const std::string& listName) const {
    const auto& doc = context_->document;
    auto effects = doc.find("effects");
    if (effects == doc.end() || !effects->is_object()) return nullptr;
    auto group = effects->find(groupName);
    if (group == effects->end() || !group->is_object()) return nullptr;
    auto list = group->find(listName);
    if (list == group->end() || !list->is_array()) return nullptr;
    // Points into the document, so nothing is copied and the result is good only while the context
    // keeps that document unchanged.
    return &*list;
}

void Animator::addAsset(const std::string& name, const std::string& type, const std::shared_ptr<Asset>& asset) {
    if (assets_.count(name))
        core::helper::errorReport::logWarning("Asset " + name + " exists already. Overriding old one",
                                              {{"file", context_->report.file()}});
    // Only the registry entry is replaced. This step does not take the earlier asset's display
    // object out of the group.
    assets_[name] = AssetEntry{type, asset};
}

void Animator::removeEntries(const std::string& groupName, const std::string& name) {
    assets_.erase(name);
    // Only the list in this group is dropped; effects that other groups registered under the same
    // name stay.
    if (auto g = effects_.find(groupName); g != effects_.end()) g->second.erase(name);
}

bool Animator::hasEffectGroup(const std::string& groupName) const {
    const auto& doc = context_->document;
    auto effects = doc.find("effects");
    // contains() must come before the [] access, since reading a missing key of a constant JSON
    // object is undefined. A group that is no object counts as absent.
    return effects != doc.end() && effects->is_object() && effects->contains(groupName) &&
           (*effects)[groupName].is_object();
}

void Animator::startEffectGroup(const std::string& groupName) {
    if (stopped_ || isRemoved() || !hasEffectGroup(groupName)) return;
    auto& starting = context_->starting;
    // The list holds the groups being started right now, outermost first. If "a" starts "b" and
    // "b" starts "a", the list is a, b at the second start of "a", which is left out. Once "a" has
    // finished starting it may be started again.
    if (std::find(starting.begin(), starting.end(), groupName) != starting.end()) {
        context_->report.warn("effects." + groupName, "the group starts itself while it starts; left out");
        return;
    }
    // The check above stops cycles; this one bounds a long chain of different groups, each of
    // which adds a level to the call stack.
    if (starting.size() >= AnimatorContext::MAX_GROUP_STARTS) {
        context_->report.warn("effects." + groupName, "groups start each other more than " +
                                                          std::to_string(AnimatorContext::MAX_GROUP_STARTS) +
                                                          " deep; left out");
        return;
    }
    AnimatorContext::BuildScope scope(*context_);
    starting.push_back(groupName);
    // Takes the name off on every way out, including the early return in the loop and an
    // exception. A name left behind would block the group from then on.
    struct Pop {
        std::vector<std::string>& s;
        ~Pop() { s.pop_back(); }
    } pop{starting};
    std::weak_ptr<Animator> weak = std::static_pointer_cast<Animator>(shared_from_this());
    // The callbacks find a list in this group, find a registered asset, file a new effect under
    // its list name so that cancel(), pause() and resume() reach it, and take an asset off the
    // display along with its entries.
    EffectFactory factory(
        context_, groupName,
        [weak, groupName](const std::string& list) -> const nlohmann::json* {
            auto self = weak.lock();
            return self ? self->effectConfig(groupName, list) : nullptr;
        },
        [weak](const std::string& name) -> const AssetEntry* {
            auto self = weak.lock();
            return self ? self->getAnimatorAsset(name) : nullptr;
        },
        [weak, groupName](const std::string& name, const std::string& type, const std::shared_ptr<Effect>& effect) {
            if (auto self = weak.lock()) self->effects_[groupName][name].push_back({type, effect});
        },
        [weak, groupName](const std::string& name) {
            auto self = weak.lock();
            if (!self) return;
            // The entry pointer leads into assets_, so it is used up before removeEntries() erases
            // what it points to.
            if (auto asset = self->getAnimatorAsset(name); asset && asset->animatorComponent)
                if (const auto& object = asset->animatorComponent->getDisplayObject()) object->removeSelf();
            self->removeEntries(groupName, name);
        });
    // The document is not written after construction, so the group stays valid while its effects
    // start other groups.
    const nlohmann::json& group = std::as_const(context_->document)["effects"][groupName];
    // nlohmann::json keeps object keys sorted, so lists start in the order of their names, not in
    // the order written in the layout. Entries within a list keep their order.
    for (auto list = group.begin(); list != group.end(); ++list) {
        if (!list->is_array()) continue;
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Tested before each effect, because creating the one before may have stopped or
            // removed the animator.
            if (stopped_ || isRemoved()) return;
            factory.create(list.key(), (*list)[i], i);
        }
    }
}

std::shared_ptr<Asset> Animator::instantiateAsset(const std::string& configName, const std::string& tag,
                                                  const std::string& effectGroupName) {
    // Besides checking the name, this sets the resolver's instance to configName + tag. Throwing
    // here keeps an unknown name apart from an asset that could not be built, which gives null.
    if (!assetConfig(configName, tag))
        throw ProgrammingError("Animator: no asset \"" + configName + "\" in " + context_->report.file());
    AnimatorContext::BuildScope scope(*context_);
    // An empty group name means "default" too, as if the argument had been left out.
    auto factory = assetFactory(effectGroupName.empty() ? "default" : effectGroupName);
    auto asset = factory.create(self(), configName, nullptr, tag);
    if (asset) insert(asset->getDisplayObject());
    return asset;
}

Size Animator::getDimensions() const {
    if (platform::Display::exists()) {
        const auto& d = platform::Display::current();
        return {d.contentWidth(), d.contentHeight()};
    }
    return {1024, 768};
}

// The pointer stays good while other assets are added, but not after this entry is erased. If the
// name is registered again the entry is overwritten in place, so the same pointer then shows the
// new asset.
const AssetEntry* Animator::getAnimatorAsset(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : &it->second;
}

// Null stands for an unknown name as well as for an entry that holds no asset.
platform::DisplayObjectPtr Animator::getDisplayObject(const std::string& name) const {
    const auto* entry = getAnimatorAsset(name);
    return entry && entry->animatorComponent ? entry->animatorComponent->getDisplayObject() : nullptr;
}

const std::vector<EffectEntry>* Animator::effects(const std::string& groupName, const std::string& listName) const {
    auto g = effects_.find(groupName);
    if (g == effects_.end()) return nullptr;
    auto l = g->second.find(listName);
    return l == g->second.end() ? nullptr : &l->second;
}

// Collects shared pointers first and calls fn afterwards, so a call that changes effects_ can
// neither break the iteration nor destroy the effect it runs on. Without a group name all groups
// are taken.
template <class Fn>
void Animator::forEffects(const std::optional<std::string>& groupName, Fn fn) {
    std::vector<std::shared_ptr<Effect>> all;
    for (const auto& [group, lists] : effects_) {
        if (groupName && group != *groupName) continue;
        for (const auto& [name, entries] : lists)
            for (const auto& e : entries) all.push_back(e.animatorComponent);
    }
    for (const auto& e : all)
        if (e) fn(*e);
}

// Leaves stopped_ alone, so groups can be started again afterwards, unlike after stop().
void Animator::cancel(const std::optional<std::string>& groupName) {
    forEffects(groupName, [](Effect& e) { e.cancel(); });
}

void Animator::pause(const std::optional<std::string>& groupName) {
    forEffects(groupName, [](Effect& e) { e.pause(); });
}

void Animator::resume(const std::optional<std::string>& groupName) {
    forEffects(groupName, [](Effect& e) { e.resume(); });
}

void Animator::stop() {
    if (stopped_) return;
    // Set before the cancelling below, so that a call back into stop() or startEffectGroup() from
    // there returns at once.
    stopped_ = true;
    // Unset when an exception ended the setup before the listener was added; the destructor still
    // comes through here.
    if (destroyListener_) {
        destroyListener_();
        destroyListener_ = nullptr;
    }
    // Tweens and timers are kept in separate places, so the tag is cancelled in both. Without a
    // runtime neither can be reached, as core::timer() binds itself to the current one.
    if (platform::Runtime::exists()) {
        platform::runtime().transitions().cancelTag(context_->animatorTag);
        core::timer().cancel(context_->animatorTag);
    }
}

void Animator::onRemove() {
    // Goes first, so that no timer or tween under the animator's tag is still pending when the
    // base class handles the removal.
    stop();
    Group::onRemove();
}

}  // namespace core::animator
