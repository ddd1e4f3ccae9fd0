/*
 * Turns a sheet name, sequence data and the first sprite effect of the list into a sprite. The
 * effect's time and iterations are merged into the sequences and the frame count is checked before
 * the sprite is built, by the registered sprite class or else by BasicSprite. Scaling to a custom
 * size and the mask come last because they need the finished sprite. No sprite effect, a bad sheet
 * name or too many frames gives null with a report.
 */
#include "core/animator/components/assets/AssetSprite.h"

#include "core/AssetLoader.h"

#include <algorithm>
#include "core/ClassRegistry.h"
#include "core/animator/EffectObjects.h"

namespace core::animator {

ORV_REGISTER_CLASS("core.animator.components.assets.AssetSprite", Asset,
                   [](const AssetArgs& a) { return std::make_shared<AssetSprite>(a); });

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
    // Time is replaced only when the effect gives one, but loopCount is dropped when the effect
    // has no iterations. A sequence with time 500 and loopCount 3 and an effect with only time 800
    // ends as time 800 without loopCount.
    auto take = [&](nlohmann::json& seq, const nlohmann::json& p) {
        if (!seq.is_object() || !p.is_object()) return;
        if (auto t = resolver().number(p, "time")) seq["time"] = *t;
        if (auto n = resolver().number(p, "iterations")) seq["loopCount"] = *n;
        else seq.erase("loopCount");
    };
    if (sequence.is_array()) {
        // Sequences and parameter records pair up by index; a sequence beyond the end of the list
        // keeps its own values, and so do all of them when params is no list.
        for (std::size_t i = 0; i < sequence.size(); ++i)
            if (params.is_array() && i < params.size()) take(sequence[i], params[i]);
    } else {
        take(sequence, params);
    }
    // A sheet without a descriptor gets a frame per counted frame: the count is bounded.
    auto lastFrame = [&](const nlohmann::json& seq) {
        // Start and count each fall back to 1, so start 5 and count 10 end at frame 14. The first
        // cast makes the sum run in double, which keeps large values from overflowing an integer.
        return static_cast<double>(toWhole(std::any(field(seq, "start"))).value_or(1)) +
               toWhole(std::any(field(seq, "count"))).value_or(1) - 1;
    };
    double frames = 0;
    if (sequence.is_array())
        for (const auto& seq : sequence) frames = std::max(frames, lastFrame(seq));
    else
        frames = lastFrame(sequence);
    if (frames > BasicSprite::MAX_FRAMES) {
        report().warn(path("sequenceData"), "a sprite of more than " + std::to_string(BasicSprite::MAX_FRAMES) +
                                                " frames; left out");
        return nullptr;
    }
    options.sequenceData = sequence;
    options.scale = boundedValue(resolver().number(config, "scale").value_or(2));
    options.imageType = resolver().text(config, "imageType").value_or("png");
    if (options.imageType != "png" && options.imageType != "jpg") {
        // Unlike a bad sheet name, this does not stop the sprite: png is used.
        report().warn(path("imageType"), "unknown image type \"" + options.imageType + "\"");
        options.imageType = "png";
    }
    options.hasAnimatedMask = resolver().flag(config, "hasAnimatedMask").value_or(false);
    report().missingFile(path("filename"), BasicSprite::sheetImage(options));
    auto& registry = core::ClassRegistry::instance();
    std::shared_ptr<AnimatorSprite> sprite = registry.canBuild<AnimatorSprite, SpriteOptions>(SPRITE_CLASS)
                                                 ? registry.build<AnimatorSprite>(SPRITE_CLASS, options)
                                                 : BasicSprite::create(options);
    // The check avoids dividing by zero. Each axis scales on its own: a 100 by 50 frame at size
    // 200 by 200 gives the ratios 2 and 4.
    if (customSize_ && sprite->frameWidth() > 0 && sprite->frameHeight() > 0) {
        sprite->xScale = boundedValue(size_.width / sprite->frameWidth());
        sprite->yScale = boundedValue(size_.height / sprite->frameHeight());
    }
    if (auto mask = resolver().text(config, "mask")) {
        if (isAssetPath(*mask)) sprite->setMask(core::AssetLoader::instance().newMask(*mask).string());
        else report().warn(path("mask"), "mask outside game/assets/: \"" + *mask + "\"");
    }
    return sprite;
}

}  // namespace core::animator
