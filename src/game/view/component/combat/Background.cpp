/*
 * Assembles the combat scene's backdrop and plays the crash of its rock slabs. Each slab runs a
 * chain of three tweens: the fall, a lift to the bounce peak and the way back. The first landing
 * sets off the shake, the hit sprites and the flashes; the last slab to come to rest starts the
 * lava lines, removes the darkened slabs and calls the stored callback. showImmediate jumps to
 * that end state without the crash, and cancelAnimations stops everything under way, also when the
 * group is removed.
 */
#include "game/view/component/combat/Background.h"

#include <utility>

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "game/view/effect/Sprite.h"
#include "game/view/effect/combat/background/LavaLines.h"
#include "game/view/element/card/Support.h"
#include "game/view/element/combat/Support.h"
#include "game/view/shader/combat/background/LavaDistortion.h"
#include "platform/display/Display.h"
#include "platform/display/Image.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::combat {

namespace {

// The position is relative to the slab's group, so a chain moves with its slab. rock counts from
// 1, unlike the index into rocks_.
struct Chain {
    const char* image;
    double width, height, x, y;
    int rock;
};
constexpr Chain CHAINS[] = {{"kette_0000.png", 209, 136, -56, 20, 2},
                            {"kette_0001.png", 202, 153, 1130, 0, 2},
                            {"kette_0002.png", 206, 118, -88, 320, 4},
                            {"kette_0003.png", 202, 132, 1100, 300, 4}};
constexpr double HIT_X = 180, HIT_Y = 200;

std::string art(const char* file) { return std::string(Background::DIRECTORY) + file; }

// Red, green and blue times 0.4; alpha kept.
platform::Filter darkening() {
    // The matrix is 4 rows of 5 values in one run, m0 to m19: m0, m6 and m12 are 0.4, m18 is 1 and
    // the rest are 0.
    platform::Filter f{"filter.colorMatrix", {}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) f.params["m" + std::to_string(row * 5 + col)] = row == col ? (row == 3 ? 1.f : 0.4f) : 0.f;
    return f;
}

}  // namespace

const std::array<Background::Rock, 4>& Background::rocks() {
    // Rock 1 is 353 high and starts at -353, just above the top; rock 3 starts at 769, just below
    // the 768 of the lava image. Rocks 2 and 4 start 120 further out and so fall faster over the
    // same time. The table is static because the tweens keep references to its entries.
    static const std::array<Rock, 4> table = {{{"bg_top.png", 1252, 353, 45, -353, 45, 0, true},
                                               {"bg_top.png", 1252, 353, 45, -473, 45, 0, false},
                                               {"bg_bottom.png", 1257, 444, 76, 769, 76, 325, true},
                                               {"bg_bottom.png", 1257, 444, 76, 889, 76, 325, false}}};
    return table;
}

double Background::bouncePeak(const Rock& rock) {
    // Rock 1 lifts to -353 * 0.15 + 0 * 0.85 = -52.95, rock 3 to 769 * 0.15 + 325 * 0.85 = 391.6.
    return rock.startY * ROCK_ANIMATION_BOUNCE_FORCE + rock.endY * (1 - ROCK_ANIMATION_BOUNCE_FORCE);
}

std::shared_ptr<Background> Background::create() {
    auto b = platform::makeDisplayObject<Background>();
    b->build();
    return b;
}

std::weak_ptr<Background> Background::weakSelf() { return std::static_pointer_cast<Background>(shared_from_this()); }

void Background::build() {
    // The rock and flash tweens all carry this tag, which is how cancelAnimations reaches them.
    tag_ = core::helper::generateId();
    lava_ = element::card::image(art("background.jpg"), 1387, 768, -10, 0);
    insert(lava_);
    createRocks();
    lavaLines_ = effect::combat::background::LavaLines::create();
    insert(lavaLines_);
    createHitEffects();
    // Comes last, as it walks the images and sprites that the steps above have made.
    prepareAhead();
}

// The opening shows the lava, the rocks and the flashes long after the scene is built: their
// pictures decode meanwhile on a worker thread, and the filter programs compile now rather than in
// the frame that first draws them.
void Background::prepareAhead() {
    std::vector<std::shared_ptr<platform::Image>> images{lava_, screenFlash_, narrowFlash_};
    for (const auto& rock : rocks_)
        for (const auto& child : rock->children())
            if (auto image = std::dynamic_pointer_cast<platform::Image>(child)) images.push_back(image);
    for (const auto& image : images) image->prefetch();
    auto* renderer = platform::Display::exists() ? platform::Display::current().renderer() : nullptr;
    if (!renderer) return;
    const auto& display = platform::Display::current();
    std::vector<std::shared_ptr<effect::Sprite>> sprites = hitSprites_;
    for (const auto& child : lavaLines_->children())
        if (auto sprite = std::dynamic_pointer_cast<effect::Sprite>(child)) sprites.push_back(sprite);
    for (const auto& sprite : sprites)
        if (sprite->sprite() && sprite->sprite()->sheet())
            renderer->prefetchTexture(display.resolveImagePath(sprite->sprite()->sheet()->path()));
    using shader::combat::background::LavaDistortion;
    // Registered first, so that the filter is known when the renderer is asked to prepare it by
    // name.
    LavaDistortion::registerFilter();
    renderer->prepareFilter(LavaDistortion::fullName());
    renderer->prepareFilter(darkening().name);
}

void Background::createRocks() {
    // Takes away the slabs of an earlier call. The inserts below then put rock 2 over 1 and rock 4
    // over 3, so each darkened slab lies behind its bright twin.
    for (auto& r : rocks_)
        if (r) r->removeSelf();
    for (std::size_t i = 0; i < rocks_.size(); ++i) {
        const Rock& spec = rocks()[i];
        auto rock = platform::Group::create();
        auto image = element::card::image(art(spec.image), spec.width, spec.height);
        rock->insert(image);
        if (spec.darkened) image->setFilter(darkening());
        for (const Chain& c : CHAINS)
            if (c.rock == static_cast<int>(i) + 1) rock->insert(element::card::image(art(c.image), c.width, c.height, c.x, c.y));
        rock->x = spec.startX;
        rock->y = spec.startY;
        insert(rock);
        rocks_[i] = rock;
    }
}

void Background::createHitEffects() {
    // Each sprite is set to play once and waits at alpha 0 until onLanding starts it. A null blend
    // leaves the key out of the sequence.
    auto sprite = [&](const char* sheet, int frames, double ms, const char* blend, const char* imageType, bool masked) {
        nlohmann::json sequence = {{"count", frames}, {"time", ms}, {"loopCount", 1}};
        if (blend) sequence["blendMode"] = blend;
        auto s = effect::Sprite::create(sheet, sequence, 2, imageType, masked);
        element::combat::placeTopLeft(s, HIT_X, HIT_Y);
        s->alpha = 0;
        insert(s);
        hitSprites_.push_back(s);
        return s;
    };
    auto stones = sprite("combat.background.falling_stones", 20, 800, nullptr, "png", false);
    // The order matters: the stones go to the back and then the lava goes behind them, so the
    // stones fall between the lava and the slabs. Swapped, the lava would cover them.
    stones->toBack();
    lava_->toBack();
    sprite("combat.background.sparks", 20, 800, "add", "jpg", true);
    sprite("combat.background.smoke", 50, 2000, nullptr, "png", false);

    const auto& display = platform::Display::current();
    screenFlash_ = element::card::image(art("bigFlash.jpg"), display.contentWidth(), display.contentHeight());
    narrowFlash_ = element::card::image(art("narrowFlash.jpg"), 1000, 200, 200, 300);
    // The flashes are children of the stage and not of this group, so they do not go away with it;
    // cancelAnimations has to remove them.
    for (const auto& f : {screenFlash_, narrowFlash_}) {
        f->blendMode = platform::BlendMode::Add;
        f->alpha = 0;
        display.stage()->insert(f);
    }
}

std::shared_ptr<platform::Group> Background::rock(int index) const {
    if (index < 1 || index > 4) return nullptr;
    return rocks_[index - 1];
}

void Background::showActive(const std::string& type) {
    if (lavaLines_) lavaLines_->showActive(type);
}

void Background::animateLava(std::function<void()> callback) {
    using shader::combat::background::LavaDistortion;
    LavaDistortion::registerFilter();
    if (lava_) lava_->setFilter({LavaDistortion::fullName(), {}});
    if (callback) callback();
}

void Background::showImmediate() {
    for (std::size_t i = 0; i < rocks_.size(); ++i)
        if (rocks_[i]) {
            rocks_[i]->x = rocks()[i].endX;
            rocks_[i]->y = rocks()[i].endY;
        }
    if (lavaLines_) lavaLines_->run();
    removeDarkenedRocks();
}

void Background::removeDarkenedRocks() {
    for (std::size_t i = 0; i < rocks_.size(); ++i)
        if (rocks()[i].darkened && rocks_[i]) {
            rocks_[i]->removeSelf();
            // The slot stays and becomes null, so that the other slabs keep matching the table by
            // index.
            rocks_[i] = nullptr;
        }
}

void Background::animateRocks(std::function<void()> callback) {
    // Kept in a member rather than in the tweens, so that cancelAnimations can drop it.
    crashDone_ = std::move(callback);
    landed_ = bounced_ = 0;
    auto weak = weakSelf();
    // The fall takes 1000 * (1 - 0.7) = 300 ms and each half of the bounce 1000 * 0.7 * 0.5 = 350
    // ms, together 300 + 350 + 350 = 1000.
    const double fall = ROCK_ANIMATION_DURATION * (1 - ROCK_ANIMATION_BOUNCE_TIME);
    const double bounce = ROCK_ANIMATION_DURATION * ROCK_ANIMATION_BOUNCE_TIME * 0.5;
    for (std::size_t i = 0; i < rocks_.size(); ++i) {
        auto rock = rocks_[i];
        if (!rock) continue;
        const Rock& spec = rocks()[i];
        std::weak_ptr<platform::Group> weakRock = rock;
        platform::TransitionParams down;
        down.properties = {{"x", spec.endX}, {"y", spec.endY}};
        down.time = fall;
        down.transition = "inCubic";
        down.tag = tag_;
        // The lambdas outlive this call, so they hold weak pointers and end the chain if the
        // background or the slab is gone.
        down.onComplete = [weak, weakRock, &spec, bounce] {
            auto s = weak.lock();
            auto r = weakRock.lock();
            if (!s || !r) return;
            s->onLanding();
            platform::TransitionParams up;
            up.properties = {{"x", spec.startX}, {"y", bouncePeak(spec)}};
            up.time = bounce;
            up.transition = "outCubic";
            up.tag = s->tag_;
            up.onComplete = [weak, weakRock, &spec, bounce] {
                auto s = weak.lock();
                auto r = weakRock.lock();
                if (!s || !r) return;
                platform::TransitionParams back;
                back.properties = {{"x", spec.endX}, {"y", spec.endY}};
                back.time = bounce;
                back.transition = "inOutQuad";
                back.tag = s->tag_;
                back.onComplete = [weak] {
                    if (auto s = weak.lock()) s->onBounced();
                };
                platform::runtime().transitions().to(r, std::move(back));
            };
            platform::runtime().transitions().to(r, std::move(up));
        };
        platform::runtime().transitions().to(rock, std::move(down));
    }
}

// The four rocks land in the same frame: the shake, the hit sprites and the flashes play once.
void Background::onLanding() {
    // Each landing is counted although only the first plays the effects, because onBounced
    // compares with this number.
    if (landed_++ > 0) return;
    if (const auto& game = core::gameApplication(); game && game->view) game->view->shakeScreen();
    // Walks a copy, since a sprite that finishes is erased from hitSprites_.
    for (const auto& sprite : std::vector<std::shared_ptr<effect::Sprite>>(hitSprites_)) {
        sprite->alpha = 1;
        std::weak_ptr<Background> weak = weakSelf();
        std::weak_ptr<effect::Sprite> weakSprite = sprite;
        sprite->run(
            [weak, weakSprite] {
                auto s = weak.lock();
                auto sp = weakSprite.lock();
                if (!sp) return;
                if (s) std::erase(s->hitSprites_, sp);
                sp->removeSelf();
            },
            false);
    }
    // Rises to 0.4 in 80 ms and fades out in 160; the narrow flash takes 200 ms each way.
    flash(screenFlash_, 80, 160);
    flash(narrowFlash_, 200, 200);
}

void Background::flash(const std::shared_ptr<platform::Image>& image, double peakMs, double fadeMs) {
    if (!image || image->isRemoved()) return;
    std::weak_ptr<platform::Image> weakImage = image;
    const std::string tag = tag_;
    element::combat::fadeTo(
        image, 0.4, peakMs,
        [weakImage, fadeMs, tag] {
            element::combat::fadeTo(
                weakImage.lock(), 0, fadeMs,
                [weakImage] {
                    if (auto i = weakImage.lock()) i->removeSelf();
                },
                tag);
        },
        tag);
}

void Background::onBounced() {
    // landed_ is the number of slabs that took part: 4 in a first run, 2 once the darkened ones
    // are gone. Only the last to come to rest gets past this line.
    if (++bounced_ < landed_) return;
    if (lavaLines_) lavaLines_->run();
    removeDarkenedRocks();
    // The member is emptied before the call, so a callback that starts animateRocks again does not
    // lose the new callback.
    if (auto done = std::exchange(crashDone_, nullptr)) done();
}

void Background::cancelAnimations() {
    // The tweens are cancelled before their targets are removed. Without a runtime there is
    // nothing to cancel, but the removals below still run.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag_);
    crashDone_ = nullptr;
    for (const auto& sprite : std::exchange(hitSprites_, {})) sprite->removeSelf();
    for (const auto& f : {screenFlash_, narrowFlash_})
        if (f) f->removeSelf();
}

void Background::onRemove() {
    cancelAnimations();
    platform::Group::onRemove();
}

}  // namespace game::view::component::combat
