/*
 * Wraps a waypoint picture in a group whose inner image is faded, replaced or played independently
 * of the group's own alpha. The far kind holds a still image, the near kind a sprite built by
 * makeSprite from the stored entry. Either may end up without an inner image when the asset can't
 * be made; fades and animations then call back immediately, so a caller's sequence still goes on.
 */
#include "game/view/component/campaign/waypoint/Images.h"

#include "core/AssetLoader.h"
#include "platform/display/Image.h"
#include "core/helper.h"
#include "game/model/Number.h"
#include "game/view/component/campaign/Tween.h"
#include "game/view/effect/Sprite.h"

namespace game::view::component::campaign::waypoint {

namespace {
double field(const nlohmann::json& config, const char* key, double fallback) {
    return model::numberField(config, key).value_or(fallback);
}
// Gives an empty string for a config that is no object, a missing key or a value that is no
// string.
std::string text(const nlohmann::json& config, const char* key) {
    auto it = config.is_object() ? config.find(key) : config.end();
    return it != config.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

// From alpha 0.25 a time of 500 gives 375 ms. A missing image counts as opaque, so it takes the
// same immediate exit as one already fully shown.
void AbstractImage::fadeIn(double time, std::function<void()> callback) {
    const double opacity = image ? image->alpha : 1;
    const double ms = time * (1 - opacity);
    if (!image || ms <= 0) {
        if (callback) callback();
        return;
    }
    tweenTo(image, {{"alpha", 1}}, ms, std::move(callback), transitionTag);
}

void AbstractImage::fadeOut(double time, std::function<void()> callback) {
    auto inner = image;
    if (!inner) {
        if (callback) callback();
        return;
    }
    // The lambda holds the image itself, so it can be removed even if this group has let go of it.
    // getImage still returns the removed object afterwards, so its users have to test isRemoved,
    // as callToAction does.
    tweenTo(inner, {{"alpha", 0}}, time * inner->alpha, [inner, callback] {
        inner->removeSelf();
        if (callback) callback();
    }, transitionTag);
}

std::shared_ptr<FarImage> FarImage::create(const nlohmann::json& imageConfig, bool isVisible) {
    auto far = std::make_shared<FarImage>();
    far->imageConfig = imageConfig;
    far->transitionTag = core::helper::generateId();
    auto image = core::AssetLoader::instance().newImageRect(text(imageConfig, "path"), field(imageConfig, "width", 1),
                                                            field(imageConfig, "height", 1));
    // Without an image the group is returned empty, not null, so callers can insert and fade it as
    // usual.
    if (image) {
        image->x = field(imageConfig, "offsetX", 0);
        image->y = field(imageConfig, "offsetY", 0);
        image->alpha = isVisible ? 1 : 0;
        far->insert(image);
        far->image = image;
    }
    return far;
}

void FarImage::upgrade(const nlohmann::json& config, std::function<void()> callback) {
    imageConfig = config;
    if (callback) callback();
}

// A still image has nothing to play, so the caller continues at once.
void FarImage::playAnimation(std::function<void()> callback) {
    if (callback) callback();
}

std::shared_ptr<NearImage> NearImage::create(const nlohmann::json& imageConfig, bool isVisible) {
    auto near = std::make_shared<NearImage>();
    // The entry must be stored before makeSprite, which reads the sheet path, offsets and sequence
    // from it.
    near->imageConfig = imageConfig;
    near->transitionTag = core::helper::generateId();
    near->makeSprite(isVisible ? 1 : 0);
    return near;
}

// Drops the previous sprite first, so an entry without a usable sheet leaves image null and not
// the old picture.
void NearImage::makeSprite(double opacity) {
    if (image) image->removeSelf();
    image.reset();
    // This is a copy: forcing loopCount to 1 below overrides the configured value for the sprite
    // but leaves imageConfig as it was given.
    nlohmann::json sequence = imageConfig.is_object() && imageConfig.contains("spriteConfig") && imageConfig["spriteConfig"].is_object()
                                  ? imageConfig["spriteConfig"]
                                  : nlohmann::json::object();
    sequence["loopCount"] = 1;
    const double scale = field(sequence, "scale", 2);
    const std::string sheet = text(imageConfig, "path");
    if (sheet.empty()) return;
    std::shared_ptr<effect::Sprite> sprite;
    try {
        sprite = effect::Sprite::create(sheet, sequence, scale);
    } catch (const std::exception&) {
        return;  // a sheet without its descriptor draws nothing
    }
    sprite->x = field(imageConfig, "offsetX", 0);
    sprite->y = field(imageConfig, "offsetY", 0);
    sprite->alpha = opacity;
    // At rest the last frame: the final picture.
    if (auto s = sprite->sprite()) s->setFrame(s->numFrames());
    insert(sprite);
    image = sprite;
}

// The sprite is rebuilt because the new entry may name another sheet. If that fails, playAnimation
// finds no sprite and calls back directly.
void NearImage::upgrade(const nlohmann::json& config, std::function<void()> callback) {
    imageConfig = config;
    makeSprite(1);
    playAnimation(std::move(callback));
}

void NearImage::playAnimation(std::function<void()> callback) {
    auto sprite = std::dynamic_pointer_cast<effect::Sprite>(image);
    if (!sprite) {
        if (callback) callback();
        return;
    }
    // Shows the sprite in full even if it had not been faded in yet.
    sprite->alpha = 1;
    sprite->toFront();
    sprite->runFromFrame(std::move(callback), 1);
}

}  // namespace game::view::component::campaign::waypoint
