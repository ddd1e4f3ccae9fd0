/*
 * Borrows objects from the running screen for one tutorial step and gives them back at its end.
 * Lifting moves an object into one of two layers and keeps a record of where it came from; the
 * records are the state that lifting, restoring and removal share. A tap-to-continue box leads to
 * the end of the step: its callback adds the click layer, a tap there fades the box out, and
 * nextStep() then restores the objects before the controller is asked to go on.
 */
#include "game/view/component/tutorial/TutorialOverlay.h"

#include <algorithm>

#include "core/application/layer/StageLayers.h"
#include "core/helper/displayObjectHelper.h"
#include "core/helper/errorReport.h"
#include "core/helper/transformHelper.h"
#include "game/controller/Tutorial.h"
#include "game/model/Translate.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::tutorial {

// Fills each option left unset, so the code below can dereference them without a check. The step's
// own constructor passes its choices in, and a value given there is kept.
TutorialOverlay::TutorialOverlay(std::shared_ptr<controller::Tutorial> tutorialController, TutorialOverlayOptions o)
    : controller(tutorialController), options(std::move(o)) {
    const auto& display = platform::Display::current();
    if (!options.x) options.x = 0;
    if (!options.y) options.y = 0;
    if (!options.width) options.width = display.contentWidth();
    if (!options.height) options.height = display.contentHeight();
    if (!options.hasTinting) options.hasTinting = true;
    if (!options.isClickBlocking) options.isClickBlocking = true;
    if (!options.keepOverlays) options.keepOverlays = false;
}

TutorialOverlay::~TutorialOverlay() = default;

std::shared_ptr<platform::Rect> TutorialOverlay::layerRect(double rectAlpha) const {
    auto rect = platform::Rect::create(*options.width, *options.height);
    rect->x = *options.x;
    rect->y = *options.y;
    rect->setFillColor(0, 0, 0, 1);
    rect->alpha = rectAlpha;
    // A listener that returns true ends the event at this rectangle. Without blocking there is no
    // listener here to take it.
    if (*options.isClickBlocking) {
        rect->addEventListener("touch", [](const platform::DisplayEvent&) { return true; });
        rect->addEventListener("tap", [](const platform::DisplayEvent&) { return true; });
    }
    return rect;
}

// Needs shared_from_this(), so it can't run inside the constructor, where no shared pointer owns
// the object yet.
void TutorialOverlay::construct() {
    bgGroup = platform::Group::create();
    fgGroup = platform::Group::create();
    insert(bgGroup);
    insert(fgGroup);
    bgGroup->insert(layerRect(*options.hasTinting ? TINT_ALPHA : CLEAR_ALPHA));
    fgGroup->insert(layerRect(CLEAR_ALPHA));
    core::application::layer::placeOnStage(shared_from_this(), core::application::layer::StageLayer::TutorialOverlay);
}

void TutorialOverlay::addMask(const std::string& fileName, double scaleX, double scaleY) {
    if (!bgGroup || !bgGroup->isValid()) return;
    const double contentWidth = platform::Display::current().contentWidth();
    bgGroup->setMask(fileName);
    bgGroup->maskScaleX = scaleX;
    bgGroup->maskScaleY = scaleY;
    // The mask is placed from the layer's far edge, less its border, and shifted by half the
    // difference between the screen and the 1367-wide background. For a layer at x 0 that is 1467
    // wide on an equally wide screen: 0 + 1467 - 3 + 50 = 1514.
    bgGroup->maskX = bgGroup->x + bgGroup->contentWidth() - MASK_BORDER + (contentWidth - FULL_SCREEN_BACKGROUND_WIDTH) * 0.5;
    bgGroup->maskY = bgGroup->y + bgGroup->contentHeight() - MASK_BORDER;
    bgGroup->invalidateContent();
}

bool TutorialOverlay::isLifted(const platform::DisplayObject* displayObject) const {
    return std::any_of(records.begin(), records.end(), [displayObject](const Record& r) { return r.key == displayObject; });
}

void TutorialOverlay::lift(const platform::DisplayObjectPtr& displayObject, const std::shared_ptr<platform::Group>& layer) {
    if (!displayObject || !displayObject->isValid() || !layer || !layer->isValid()) return;
    // An object lifted a second time keeps its first record. It can thus change from highlighted
    // to clickable and still return to its former parent in the screen, not to a layer of this
    // overlay.
    if (!isLifted(displayObject.get())) {
        Record record;
        record.object = displayObject;
        record.key = displayObject.get();
        record.parent = displayObject->parent();
        record.index = core::helper::displayObjectHelper::getChildIndex(displayObject);
        std::weak_ptr<TutorialOverlay> weak = std::static_pointer_cast<TutorialOverlay>(shared_from_this());
        // The raw pointer serves as an identity to compare and is not dereferenced, so it stays
        // usable when the weak pointer can no longer be locked.
        const platform::DisplayObject* key = displayObject.get();
        record.removalListener = displayObject->addEventListener("finalize", [weak, key](const platform::DisplayEvent&) {
            if (auto self = weak.lock())
                std::erase_if(self->records, [key](const Record& r) { return r.key == key; });
            return false;
        });
        records.push_back(std::move(record));
    }
    core::helper::transformHelper::reparentKeepScreenPosition(displayObject, layer);
}

void TutorialOverlay::addHighlighted(const platform::DisplayObjectPtr& displayObject) { lift(displayObject, bgGroup); }

void TutorialOverlay::addClickable(const platform::DisplayObjectPtr& displayObject) { lift(displayObject, fgGroup); }

// Does nothing for an object without a record, so restoring the same one twice has no further
// effect.
void TutorialOverlay::restore(const platform::DisplayObjectPtr& displayObject) {
    if (!displayObject) return;
    auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.key == displayObject.get(); });
    if (it == records.end()) return;
    // Copied before the erase, which invalidates the iterator; the parent, index and listener id
    // are still needed below.
    Record record = *it;
    records.erase(it);
    // Without this, each new lift of the same object would leave one more listener on it.
    displayObject->removeEventListener(record.removalListener);
    auto parent = record.parent.lock();
    if (parent && parent->isValid()) {
        core::helper::transformHelper::reparentKeepScreenPosition(displayObject, parent, record.index);
    } else {
        // Its former parent is gone: it goes the way of the parent's other children.
        displayObject->removeSelf();
    }
}

void TutorialOverlay::restoreLifted() {
    // Works on a copy because restore() erases from records during the loop.
    const std::vector<Record> lifted = records;
    for (const auto& r : lifted)
        if (auto object = r.object.lock()) restore(object);
}

void TutorialOverlay::restoreAll() {
    // The objects must leave before the layers are removed, or they would be removed along with
    // them.
    restoreLifted();
    for (auto* layer : {&bgGroup, &fgGroup})
        if (*layer) (*layer)->removeSelf();
    if (textBox) textBox->removeSelf();
}

void TutorialOverlay::nextStep() {
    // Keeps the overlay alive to the end of this method, even if the controller lets go of it
    // during the call.
    auto keepAlive = shared_from_this();
    if (animationTagToCancelOnContinue) {
        platform::runtime().transitions().cancelTag(*animationTagToCancelOnContinue);
        animationTagToCancelOnContinue.reset();
    }
    // Comes before the controller call, so that the next step finds the objects back in the screen
    // and can lift them itself.
    restoreLifted();
    if (auto c = getController()) c->nextStep();
}

void TutorialOverlay::customTrigger(const std::string&, const nlohmann::json&) {}

void TutorialOverlay::addClickLayer() {
    // Made once at most; a further call would stack a second layer and handler over the first.
    if (clickLayer) return;
    const auto& display = platform::Display::current();
    clickLayer = platform::Group::create();
    auto rect = platform::Rect::create(display.contentWidth(), display.contentHeight());
    rect->setFillColor(0, 0, 0, 1);
    rect->alpha = CLEAR_ALPHA;
    clickLayer->insert(rect);
    // Inserted after the two layers, so it lies above them and their clickable objects.
    insert(clickLayer);
    clickHandler = std::make_unique<core::TouchHandler>(clickLayer);
    std::weak_ptr<TutorialOverlay> weak = std::static_pointer_cast<TutorialOverlay>(shared_from_this());
    clickHandler->addTouchListener("onTap", [weak](const core::TouchEvent&) {
        if (auto self = weak.lock(); self && self->isValid()) self->onClick();
        return false;
    });
}

// With a tap-to-continue box the step ends when the fade-out reports back; otherwise it ends at
// once. The weak pointer lets the overlay be removed during the fade without a late step change.
void TutorialOverlay::onClick() {
    if (tapToContinue && textBox) {
        std::weak_ptr<TutorialOverlay> weak = std::static_pointer_cast<TutorialOverlay>(shared_from_this());
        textBox->fadeOut([weak] {
            if (auto self = weak.lock(); self && self->isValid()) self->nextStep();
        });
        return;
    }
    nextStep();
}

void TutorialOverlay::openTextBox(const LocaKey& locakey, const BoxPosition& bx, const BoxPosition& by, bool delayAppearance,
                                  double textHeightOffset, bool tapToContinueBox, double boxWidth) {
    const std::string text = model::translate("tutorial", locakey.key, locakey.replacer);
    std::function<void()> whenVisible;
    if (tapToContinueBox) {
        std::weak_ptr<TutorialOverlay> weak = std::static_pointer_cast<TutorialOverlay>(shared_from_this());
        // The click layer is made in this callback and not right away, so taps can't continue the
        // step until the box has run it.
        whenVisible = [weak] {
            auto self = weak.lock();
            if (!self || !self->isValid()) return;
            self->addClickLayer();
            self->tapToContinue = true;
        };
    }
    auto box = TutorialTextBox::create(text, bx, by, delayAppearance, std::move(whenVisible), tapToContinueBox, textHeightOffset, boxWidth);
    insert(box);
    textBox = box;
    auto c = getController();
    // An overlay whose own controller is absent or gone reports the box to the game's controller,
    // if there is one.
    if (!c) c = controller::Tutorial::ofGame();
    if (c) c->setTextBoxOpened(box->getShowDelay());
}

void TutorialOverlay::addTextBox(const LocaKey& locakey, BoxPosition bx, BoxPosition by, bool delayAppearance,
                                 double textHeightOffset) {
    openTextBox(locakey, bx, by, delayAppearance, textHeightOffset, false);
}

void TutorialOverlay::addTextBoxTapToContinue(const LocaKey& locakey, BoxPosition bx, BoxPosition by, bool delayAppearance,
                                              double textHeightOffset) {
    openTextBox(locakey, bx, by, delayAppearance, textHeightOffset, true);
}

void TutorialOverlay::addTextBoxTapToContinueBeside(const LocaKey& locakey, const platform::DisplayObjectPtr& shown,
                                                    bool delayAppearance) {
    static constexpr double MIN_WIDTH = 240;
    const double screen = platform::Display::current().contentWidth(), margin = TutorialTextBox::SCREEN_EDGE_MARGIN;
    const auto b = shown ? shown->contentBounds() : platform::Bounds{};
    // Clamped at 0 for an object that reaches past a screen edge: an xMin of -30 leaves no left
    // strip.
    const double left = std::max(0.0, b.xMin), right = std::max(0.0, screen - b.xMax);
    // Without a strip wide enough for a readable box it keeps the standard place.
    if (!shown || std::max(left, right) - 2 * margin < MIN_WIDTH) {
        addTextBoxTapToContinue(locakey, TutorialTextBox::STANDARD_X_OFFSET, TutorialTextBox::STANDARD_Y_OFFSET, delayAppearance);
        return;
    }
    const bool onLeft = left > right;
    const double strip = onLeft ? left : right;
    // On a 1367-wide screen, an object from 500 to 800 leaves 500 on the left and 567 on the
    // right. With a margin of 20 the right strip allows a width of 527, or BOX_WIDTH if that is
    // smaller. Equal strips choose the right.
    const double width = std::min(TutorialTextBox::BOX_WIDTH, strip - 2 * margin);
    openTextBox(locakey, 0.0, 0.0, delayAppearance, 0, true, width);
    // Replaces the x from the 0.0 passed above, which was just a placeholder. A strip of 567 after
    // xMax 800 with a width of 527 gives 800 + 20 = 820.
    textBox->x = onLeft ? (strip - width) / 2 : b.xMax + (strip - width) / 2;
}

// After nextStep() or restoreAll() the records are empty and nothing is logged. They are cleared
// before the loop, so a second call reports nothing twice.
void TutorialOverlay::finalize() {
    const std::vector<Record> lifted = records;
    records.clear();
    for (const auto& r : lifted) {
        auto object = r.object.lock();
        if (!object) continue;
        object->removeEventListener(r.removalListener);
        const std::string text = std::string(object->typeName()) + (object->name.empty() ? "" : " " + object->name);
        core::helper::errorReport::logError(LEFT_OBJECTS_ERROR + text, nlohmann::json{{"type", object->typeName()}, {"name", object->name}});
    }
}

void TutorialOverlay::onRemove() {
    // Runs before the base removal, while the lifted objects can still be locked and named in the
    // report.
    finalize();
    Group::onRemove();
}

}  // namespace game::view::component::tutorial
