/*
 * Plays the closing sequence of a fight, from the arriving portrait to the change of scene.
 * beforeShow stores the parameters and puts up the picture, and onShow binds the portrait's data
 * and the callbacks to the animator. The layout's end sets `finished_`, which opens
 * playQueuedOverlay; from then on each "OverlayClosed" event calls it again until no overlay is
 * left and it redirects. onHide cancels the transitions by tag and drops the animator and the
 * listener.
 */
#include "game/view/scene/combat/Result.h"

#include <cmath>
#include <utility>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/animator/Animator.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/helper/Animator.h"
#include "game/view/element/card/Support.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::scene::combat {

namespace {

ORV_REGISTER_CLASS(Result::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<Result>(); });

// A missing key or a value that is not a string gives the fallback, but an empty string that is
// present is returned as it is.
std::string text(const nlohmann::json& params, const char* key, const std::string& fallback = "") {
    auto it = params.find(key);
    return it != params.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

Result::Placement Result::placement(const std::string& characterType) {
    if (characterType == "hero") return {0.87, -55, 633};
    return {0.82, -55, 60};
}

Result::Result() : AbstractWithBars("combat.result", nlohmann::json::object()) {
    // One tag marks both the wiggle and the fade, so onHide can cancel them together.
    tag_ = core::helper::generateId();
    // Squaring makes the curve start slowly: t = 0.5 gives 0.25.
    auto square = [](double t) { return t * t; };
    core::helper::Animator::addWiggleEasing("angryWiggle", 5, square, square);
}

Result::~Result() {
    // Covers a scene freed without onHide; after onHide the remover is already empty.
    if (removeOverlayListener_) removeOverlayListener_();
}

// Must not be called from the constructor, where no shared pointer owns the scene yet and
// shared_from_this would throw.
std::weak_ptr<Result> Result::weakSelf() { return std::static_pointer_cast<Result>(shared_from_this()); }

void Result::beforeShow(const platform::SceneEvent& event) {
    AbstractWithBars::beforeShow(event);
    // Anything but an object becomes an empty one, so the lookups here and in onShow fall back to
    // their defaults.
    params_ = event.params.is_object() ? event.params : nlohmann::json::object();
    finished_ = false;
    const auto& display = platform::Display::current();
    if (const std::any* held = overlay::general::detail::findHandle(params_, "combatSceneImage")) {
        // The pointer is copied out before the handle is released. A handle of another type yields
        // null from any_cast and leaves capture_ as it was.
        if (const auto* object = std::any_cast<platform::DisplayObjectPtr>(held)) capture_ = *object;
        overlay::general::releaseCallbacks(params_, {"combatSceneImage"});
    } else if (const std::string path = text(params_, "combatSceneImage"); !path.empty()) {
        capture_ = element::card::image(path, BACKGROUND_WIDTH, BACKGROUND_HEIGHT, (display.contentWidth() - BACKGROUND_WIDTH) / 2, 0);
    }
    if (capture_ && !capture_->isRemoved()) view()->insert(capture_);
    auto weak = weakSelf();
    // A second beforeShow without an onHide in between keeps the one listener instead of adding
    // another.
    if (!removeOverlayListener_)
        removeOverlayListener_ = core::globalEvent().addListener("OverlayClosed", [weak](const core::GlobalEvent::Sender&, const nlohmann::json&) {
            if (auto s = weak.lock(); s && s->isLoaded) s->playQueuedOverlay();
        });
}

void Result::onShow(const platform::SceneEvent& event) {
    AbstractWithBars::onShow(event);
    nextScene_ = text(params_, "nextScene");
    const std::string type = text(params_, "characterType", "npc");
    const auto id = params_.value("characterId", nlohmann::json());
    // The id becomes part of a file name: 17 and 17.9 both give "17", a string is used unchanged,
    // and a missing id gives "0". For an "npc" the path then ends in "npc/small/17.png".
    const std::string idText = id.is_number_integer() ? std::to_string(id.get<std::int64_t>())
                               : id.is_number()       ? std::to_string(static_cast<std::int64_t>(id.get<double>()))
                               : id.is_string()       ? id.get<std::string>()
                                                      : "0";
    const Placement place = placement(type);
    auto weak = weakSelf();
    core::animator::DataBinding binding;
    // At a content width of 1024 an "npc" starts from x = 512 - 55 = 457 and y = 60.
    binding["global"] = {{"fromX", platform::Display::current().contentWidth() / 2 + place.xOffset}, {"fromY", place.y}};
    binding["icon"] = {{"imagePath", "game/assets/img/character/" + type + "/small/" + idText + ".png"}};
    // The scene owns the animator and the animator's binding holds these callbacks, so a strong
    // pointer in them would form a cycle that keeps both alive.
    binding["legend"] = {{"scale", place.scale}, {"wiggle", core::animator::MethodCallback([weak](const core::animator::ClassArguments&) {
                                                      if (auto s = weak.lock()) s->wiggle();
                                                  })}};
    binding["animationFinished"] = {{"animationFinished", std::function<void()>([weak] {
                                         if (auto s = weak.lock()) s->animationFinished();
                                     })}};
    animator_ = core::animator::Animator::create(LAYOUT, std::move(binding));
    view()->insert(animator_);
}

// The portrait shakes angrily: a turn that swings out and back with the registered curve.
void Result::wiggle() {
    auto character = animator_ ? animator_->getDisplayObject("character") : nullptr;
    if (!character) return;
    core::helper::WiggleOptions o;
    o.properties = {{"rotation", WIGGLE_ANGLE}};
    o.time = WIGGLE_MS;
    o.transition = "angryWiggle";
    o.tag = tag_;
    core::helper::animator().wiggle(character, std::move(o));
}

void Result::animationFinished() {
    // A repeated call must not start the overlays and the fade twice.
    if (finished_) return;
    finished_ = true;
    playQueuedOverlay();
    if (!capture_) return;
    platform::TransitionParams p;
    p.properties = {{"alpha", 0}};
    p.time = CAPTURE_FADE_MS;
    // The fade begins 100 ms after this call and ends at 2100 ms, running while an overlay may
    // already be open.
    p.delay = CAPTURE_FADE_DELAY_MS;
    p.tag = tag_;
    platform::runtime().transitions().to(capture_, std::move(p));
}

void Result::playQueuedOverlay() {
    // An overlay that closes before the layout has ended must not make the scene leave early.
    if (!finished_) return;
    auto application = app();
    if (!application || !application->view) return;
    // True means an overlay is now open, and its closing calls this method again. An empty
    // `nextScene` leads to "city".
    if (application->view->showQueuedOverlay()) return;
    core::application::view::RedirectOptions o;
    application->view->redirect(nextScene_.empty() ? "city" : nextScene_, std::move(o));
}

void Result::onHide(const platform::SceneEvent& event) {
    AbstractWithBars::onHide(event);
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag_);
    if (animator_) animator_->removeSelf();
    animator_ = nullptr;
    // The member is emptied before the remover runs, so the destructor does not call it again and
    // the next beforeShow can subscribe anew.
    if (auto remove = std::exchange(removeOverlayListener_, nullptr)) remove();
}

}  // namespace game::view::scene::combat
