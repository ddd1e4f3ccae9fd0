/*
 * Lays out a row of cards, a target and a button, then opens one tutorial step over them.
 * onCreate() places the objects first and hands three of them to GalleryStep, whose build() reads
 * their bounds to aim the two fingers. The scene keeps the step in a field and takes it down
 * itself in onDestroy().
 */
#include "game/view/scene/dev/TutorialGallery.h"

#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "game/view/component/tutorial/TutorialDragging.h"
#include "game/view/element/button/Text.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace game::view::scene::dev {

ORV_REGISTER_CLASS(TutorialGallery::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<TutorialGallery>(); });

namespace {
using namespace game::view::component::tutorial;

// The step: a card shown above the dimming, the button usable, a finger on it and a text.
class GalleryStep : public TutorialOverlay {
public:
    GalleryStep(std::shared_ptr<platform::DisplayObject> card, std::shared_ptr<platform::DisplayObject> button,
                std::shared_ptr<platform::DisplayObject> target)
        : TutorialOverlay(nullptr), card_(std::move(card)), button_(std::move(button)), target_(std::move(target)) {}

protected:
    // Works on the objects stored by the constructor, all of which must be non-null.
    void build() override {
        addHighlighted(card_);
        addClickable(button_);
        const auto b = button_->contentBounds();
        auto tapping = TutorialDragging::create();
        insert(tapping);
        // The midpoint of the bounds, so the finger follows the button's real size and place
        // instead of fixed numbers.
        tapping->startTapping((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        const auto c = card_->contentBounds(), t = target_->contentBounds();
        auto dragging = TutorialDragging::create();
        insert(dragging);
        // From the card's centre to the target's. With the view at the origin, the card spans 250
        // to 410 and 380 to 599, so the drag starts near (330, 489.5) and ends near (w - 220,
        // 240).
        dragging->startDragging((c.xMin + c.xMax) / 2, (c.yMin + c.yMax) / 2, (t.xMin + t.xMax) / 2, (t.yMin + t.yMax) / 2, 0);
        insert(TutorialTextBox::create("Upgrade your card: the fire resource pays for one step. Tap the glowing button, then tap "
                                       "anywhere to go on.",
                                       std::string("right"), std::string("top"), false, {}, true));
    }

private:
    std::shared_ptr<platform::DisplayObject> card_, button_, target_;
};

std::shared_ptr<platform::Rect> box(double x, double y, double w, double h, float r, float g, float b) {
    auto rect = platform::Rect::create(w, h, 8);
    rect->setFillColor(r, g, b, 1);
    rect->x = x;
    rect->y = y;
    return rect;
}
}  // namespace

TutorialGallery::TutorialGallery() : Scene("game", "dev.tutorialGallery") {}

void TutorialGallery::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    // Inserted first so that it lies beneath everything else.
    view()->insert(box(0, 0, w, h, 0.22f, 0.3f, 0.24f));
    auto title = core::widget::Text::create("Card upgrade", {.fontSize = "header1", .fontColor = "white"});
    title->x = 40;
    title->y = 30;
    view()->insert(title);
    std::shared_ptr<platform::Rect> card;
    // A step of 190 with cards 160 wide leaves gaps of 30. The second card, at x = 250, is kept
    // for the step, so the loop must reach i = 1 or card stays null.
    for (int i = 0; i < 5; ++i) {
        auto c = box(60 + i * 190, 380, 160, 219, 0.55f + 0.08f * i, 0.35f, 0.2f);
        view()->insert(c);
        if (i == 1) card = c;
    }
    auto target = box(w - 300, 160, 160, 160, 0.2f, 0.2f, 0.2f);
    view()->insert(target);
    auto button = element::button::Text::create({.text = "Upgrade"});
    button->x = 420;
    button->y = 650;
    view()->insert(button);
    // Comes last because the step measures the card, the button and the target, which need their
    // final positions by then.
    step = TutorialOverlay::create<GalleryStep>(card, button, target);
}

void TutorialGallery::onDestroy(const platform::SceneEvent& event) {
    // The step is not inserted into view() here, so it is removed explicitly, before the base
    // tears the scene down. The check covers a scene destroyed without a step.
    if (step) step->removeSelf();
    step.reset();
    Scene::onDestroy(event);
}

}  // namespace game::view::scene::dev
