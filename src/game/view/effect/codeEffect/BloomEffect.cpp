/*
 * Puts a bloom filter on a display object or its copy, then either fades the filter's levels or
 * moves a mask across at fixed levels. run() leaves the checks, the copy and the removal listeners
 * to CodeEffect, then sets the filter and starts the transitions. The last completion calls end(),
 * while a cancel or a removal goes through onCancel() first. Transition callbacks hold the effect
 * weakly, so its owner must keep it until the end, or the run callback is never called.
 */
#include "game/view/effect/codeEffect/BloomEffect.h"

#include "core/AssetLoader.h"
#include "core/ClassRegistry.h"
#include "platform/runtime/Runtime.h"

namespace game::view::effect::codeEffect {

namespace {
constexpr double MASK_WIDTH = 256, MASK_HEIGHT = 380;

platform::Filter bloomFilter(double white, double black, double gamma, double alpha) {
    return {"filter.bloom",
            {{"levels.white", float(white)}, {"levels.black", float(black)}, {"levels.gamma", float(gamma)}, {"add.alpha", float(alpha)}}};
}
}  // namespace

// init() calls the virtual getEffectConfig(), which inside the constructor would still reach
// CodeEffect's version, so it has to follow construction.
std::shared_ptr<BloomEffect> BloomEffect::create(platform::DisplayObjectPtr object, CodeEffectOptions options) {
    auto b = std::shared_ptr<BloomEffect>(new BloomEffect(std::move(object), std::move(options)));
    b->init();
    return b;
}

std::optional<EffectConfig> BloomEffect::getEffectConfig(const std::string& name) const {
    if (name == "LeftTopToRightBottom")
        return EffectConfig{.mask = DIAGONAL_MASK, .maskWidth = MASK_WIDTH, .maskHeight = MASK_HEIGHT, .white = 0.843, .black = 0.565};
    if (name == "LeftTopToRightBottomStrong")
        return EffectConfig{.mask = DIAGONAL_MASK, .maskWidth = MASK_WIDTH, .maskHeight = MASK_HEIGHT, .white = 0.81, .black = 0.79};
    // "FadeInOut", and any other name.
    return EffectConfig{.white = 0.843, .black = 0.565, .fadeInOut = true};
}

void BloomEffect::tween(const platform::DisplayObjectPtr& target, std::vector<std::pair<std::string, double>> to, double ms,
                        std::function<void()> then) {
    platform::TransitionParams p;
    p.properties = std::move(to);
    p.time = ms;
    p.onComplete = std::move(then);
    tweens_.push_back(platform::runtime().transitions().to(target, std::move(p)));
}

bool BloomEffect::run(std::function<void()> callback) {
    if (!CodeEffect::run(std::move(callback))) {
        cancel();
        return false;
    }
    auto target = reference();
    if (auto copy = getCopyObject()) copy->blendMode = platform::BlendMode::Add;
    filtered_ = target;
    const auto& c = *config;
    std::weak_ptr<CodeEffect> weak = weak_from_this();
    auto finish = [weak] {
        if (auto self = std::static_pointer_cast<BloomEffect>(weak.lock())) self->end();
    };
    if (c.fadeInOut) {
        target->setFilter(bloomFilter(c.outWhite, c.outBlack, c.outGamma, c.addAlpha));
        // With the default time of 500 each half takes 250 ms. The second tween is started by the
        // completion of the first, and both handles land in tweens_ for onCancel().
        const double half = options.time / 2;
        std::weak_ptr<platform::DisplayObject> weakTarget = target;
        tween(target, {{"fill.effect.levels.white", c.white}, {"fill.effect.levels.black", c.black}, {"fill.effect.add.alpha", c.addAlpha}},
              half, [weak, weakTarget, c, half, finish] {
                  auto self = std::static_pointer_cast<BloomEffect>(weak.lock());
                  auto t = weakTarget.lock();
                  if (!self || !t) return;
                  self->tween(t, {{"fill.effect.levels.white", c.outWhite}, {"fill.effect.levels.black", c.outBlack},
                                  {"fill.effect.add.alpha", c.addAlpha}},
                              half, finish);
              });
        return true;
    }
    target->setFilter(bloomFilter(c.white, c.black, c.gamma, c.addAlpha));
    const auto b = target->boundsInNode();
    target->setMask(core::AssetLoader::instance().newMask(*c.mask).string());
    // A target of 128 by 190 scales the 256 by 380 mask by 0.5 both ways, and maskY then runs from
    // -190 to 190. A row without fadeInOut must therefore give a mask and its non-zero size.
    target->maskScaleX = b.width() / c.maskWidth;
    target->maskScaleY = b.height() / c.maskHeight;
    target->maskY = -b.height();
    tween(target, {{"maskY", b.height()}}, options.time, finish);
    return true;
}

void BloomEffect::onCancel() {
    // The target is held weakly and may already be gone, for instance when its removal led here.
    if (auto t = filtered_.lock()) t->clearFilter();
    if (platform::Runtime::exists())
        for (auto h : tweens_) platform::runtime().transitions().cancel(h);
    tweens_.clear();
}

// CodeEffect::cancel() is not virtual, so this override is what leads a cancel through the
// AnimatorBloom interface to the base.
void BloomEffect::cancel() { CodeEffect::cancel(); }

ORV_REGISTER_CLASS(core::animator::BLOOM_CLASS, core::animator::AnimatorBloom, [](const core::animator::BloomOptions& o) {
    return std::static_pointer_cast<core::animator::AnimatorBloom>(
        BloomEffect::create(o.target, {.effectName = o.effect, .time = o.time, .createCopy = o.createCopy}));
});

}  // namespace game::view::effect::codeEffect
