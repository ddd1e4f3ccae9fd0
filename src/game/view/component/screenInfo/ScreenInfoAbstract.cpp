/*
 * Carries the shared work of the help overlays: finding elements of the screen, lifting them,
 * placing frames and texts, and closing. build() first listens for a hiding scene and then calls
 * the subclass's buildContent(), which sets the category and uses the helpers. Lookups give null
 * for whatever is not there, and lift() skips null, so a help can be laid out on an incomplete
 * screen. closeScreenInfo() undoes the changes to the screen, and it does so once, guarded by the
 * open flag.
 */
#include "game/view/component/screenInfo/ScreenInfoAbstract.h"

#include "core/Application.h"
#include "core/application/layer/OverlayLayerManager.h"
#include "core/application/view/Manager.h"
#include "core/application/view/Scene.h"
#include "core/widget/ScrollListVertical.h"
#include "core/widget/scrollListVertical/Row.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/element/box/OrangeDark.h"
#include "game/view/element/button/Invisible.h"
#include "game/view/element/scrollListVertical/CardItem.h"
#include "game/view/element/scrollListVertical/cardItem/Deck.h"
#include "game/view/element/scrollListVertical/cardItem/Upgrade.h"
#include "game/view/element/screenInfo/InfoButton.h"
#include "game/view/element/screenInfo/InfoTextBox.h"
#include "platform/display/Display.h"

namespace game::view::component::screenInfo {

using core::helper::tutorialHelper::TutorialPublisher;

ScreenInfoAbstract::ScreenInfoAbstract() : TutorialOverlay(nullptr, {.isClickBlocking = true}) {}

ScreenInfoAbstract::~ScreenInfoAbstract() {
    // For an overlay destroyed without being closed; closeScreenInfo() empties the remover, so it
    // is not called twice.
    if (sceneHidingRemover) sceneHidingRemover();
}

double ScreenInfoAbstract::centerX() const { return platform::Display::current().contentWidth() / 2; }

void ScreenInfoAbstract::build() {
    // Needs an object already owned by a shared pointer, so build() cannot be called from the
    // constructor.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    sceneHidingRemover = core::GlobalEvent::instance().addListener("SceneHiding", [weak](const auto&, const auto&) {
        if (auto self = std::static_pointer_cast<ScreenInfoAbstract>(weak.lock()); self && self->open) self->closeScreenInfo();
    });
    buildContent();
}

void ScreenInfoAbstract::closeScreenInfo() {
    if (!open) return;
    // Cleared before anything else, so that a call coming back in during the steps below returns
    // at once.
    open = false;
    // removeSelf() may drop the last other reference; this one keeps the members valid until the
    // method ends.
    auto keepAlive = shared_from_this();
    if (sceneHidingRemover) {
        sceneHidingRemover();
        sceneHidingRemover = nullptr;
    }
    // The list item gets back the blackout that liftFirstListItem() took away.
    if (hiddenBlackout) {
        hiddenBlackout->showBlackout(true);
        hiddenBlackout.reset();
    }
    restoreAll();
    removeSelf();
}

void ScreenInfoAbstract::addInfoButton(const platform::DisplayObjectPtr& infoButton) {
    // One close button per overlay: a second call, or one after closing, does nothing.
    if (!open || closeButton) return;
    platform::DisplayObjectPtr target = infoButton;
    // For an InfoButton the bounds come from its inner button, not from the whole group.
    if (auto info = std::dynamic_pointer_cast<element::screenInfo::InfoButton>(infoButton); info && info->getButton())
        target = info->getButton();
    // With no info button found there is no close button, and the help closes when a scene hides.
    if (!target) return;
    const auto bounds = target->contentBounds();
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto button = element::button::Invisible::create({.width = bounds.width(), .height = bounds.height(), .onPress = [weak] {
        if (auto self = std::static_pointer_cast<ScreenInfoAbstract>(weak.lock())) self->closeScreenInfo();
    }});
    button->setBorder(CLOSE_BUTTON_BORDER);
    // Content coordinates are used as local ones, which fits only while the overlay itself sits
    // unscaled at the content origin.
    button->x = bounds.xMin;
    button->y = bounds.yMin;
    insert(button);
    closeButton = button;
}

// x counts from the screen centre and y from the top: at a content width of 1024 the centre is
// 512, so x -430 lands at 82.
void ScreenInfoAbstract::createAreaBox(double x, double y, double width, double height) {
    auto box = element::box::OrangeDark::create({.width = width, .height = height});
    box->x = centerX() + x;
    box->y = y;
    insert(box);
}

void ScreenInfoAbstract::addInfoText(const std::string& message, double textWidth, double x, double y,
                                     std::optional<std::pair<double, double>> arrowTo) {
    element::screenInfo::InfoTextBoxOptions o;
    o.textMessage = message;
    o.textWidth = textWidth;
    o.position = {centerX() + x, y};
    // The arrow point is shifted by the centre like the box, so both stay aligned at any content
    // width.
    if (arrowTo) o.pointerPosition = element::screenInfo::Point2{centerX() + arrowTo->first, arrowTo->second};
    insert(element::screenInfo::InfoTextBox::create(std::move(o)));
}

// Reads the category at call time, so buildContent() must set it before its first text.
std::string ScreenInfoAbstract::text(const std::string& key) const { return model::translate(category, key); }

void ScreenInfoAbstract::lift(const platform::DisplayObjectPtr& object) {
    // An object that is no longer valid is skipped like a missing one.
    if (object && object->isValid()) addHighlighted(object);
}

std::shared_ptr<core::application::view::Scene> ScreenInfoAbstract::currentScene() const {
    auto application = core::gameApplication();
    if (!application || !application->view) return nullptr;
    // Gives null as well when the current scene is of another type.
    return std::dynamic_pointer_cast<core::application::view::Scene>(application->view->getCurrentScene());
}

const TutorialPublisher* ScreenInfoAbstract::scenePublisher() const {
    // The result is a borrowed pointer that does not keep the scene alive: use it at once and do
    // not store it.
    return dynamic_cast<const TutorialPublisher*>(currentScene().get());
}

const TutorialPublisher* ScreenInfoAbstract::overlayPublisher() const {
    auto application = core::gameApplication();
    if (!application || !application->view) return nullptr;
    return dynamic_cast<const TutorialPublisher*>(application->view->getCurrentOverlay().get());
}

namespace {
// Turns a missing publisher into a null object, so that callers need no check of their own.
platform::DisplayObjectPtr objectOf(const TutorialPublisher* publisher, const std::string& path) {
    return publisher ? publisher->getTutorialObject(path).object : nullptr;
}
}  // namespace

platform::DisplayObjectPtr ScreenInfoAbstract::sceneObject(const std::string& path) const { return objectOf(scenePublisher(), path); }

platform::DisplayObjectPtr ScreenInfoAbstract::overlayObject(const std::string& path) const {
    return objectOf(overlayPublisher(), path);
}

platform::DisplayObjectPtr ScreenInfoAbstract::sceneElement(const std::string& name, const std::string& viewElementClass) const {
    // The published member wins; the search by class name in the foreground layer is the fallback.
    if (auto published = sceneObject(name)) return published;
    auto scene = currentScene();
    return scene ? scene->foregroundLayer.getViewElement(viewElementClass) : nullptr;
}

platform::DisplayObjectPtr ScreenInfoAbstract::sceneInfoButton() const {
    return sceneElement("infoButton", "game.view.element.screenInfo.InfoButton");
}

bool ScreenInfoAbstract::liftFirstListItem(bool hideBlackout, const std::function<void()>& onEmpty,
                                           const std::function<void()>& done) {
    auto list = std::dynamic_pointer_cast<core::widget::ScrollListVertical>(sceneObject("scrollListVertical"));
    if (!list || list->getVisibleRows().empty()) {
        if (onEmpty) onEmpty();
        if (done) done();
        return false;
    }
    // The scroll may end after the help has closed or the list has gone, so the callback holds
    // both weakly.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    std::weak_ptr<core::widget::ScrollListVertical> weakList = list;
    list->scrollToFitItemGrid([weak, weakList, hideBlackout, done] {
        auto self = std::static_pointer_cast<ScreenInfoAbstract>(weak.lock());
        auto scrolled = weakList.lock();
        // Guards `done` too: the callers' functions capture a plain `this`, so they may run only
        // while the overlay is locked here.
        if (!self || !self->open || !scrolled) return;
        // The rows are read again, because the scroll can change which one is first.
        const auto rows = scrolled->getVisibleRows();
        if (!rows.empty() && rows.front()) {
            const auto items = rows.front()->getItems();
            if (!items.empty() && items.front()) {
                auto item = items.front();
                self->lift(item);
                // Only a blackout that is showing is hidden and remembered; otherwise closing
                // would put one on an item that had none.
                if (auto cardItem = std::dynamic_pointer_cast<element::scrollListVertical::CardItem>(item);
                    hideBlackout && cardItem && cardItem->blackOut && cardItem->blackOut->isVisible) {
                    cardItem->showBlackout(false);
                    self->hiddenBlackout = cardItem;
                }
            }
        }
        if (done) done();
    });
    return true;
}

void ScreenInfoAbstract::addFakeCardItem(const std::string& itemClass, double x, double y) {
    auto application = core::gameApplication();
    if (!application) return;
    auto inventory = application->getModel<model::Inventory>("inventory");
    auto card = inventory && inventory->cards ? inventory->cards->getDefaultInfoCard() : nullptr;
    if (!card) return;
    std::shared_ptr<core::widget::scrollListVertical::Item> item;
    // "Deck" picks the deck item; any other name gives the upgrade item.
    if (itemClass == "Deck")
        item = element::scrollListVertical::cardItem::Deck::create(card, {});
    else
        item = element::scrollListVertical::cardItem::Upgrade::create(card, {});
    item->x = centerX() + x;
    item->y = y;
    item->load();
    insert(item);
    lift(item);
}

}  // namespace game::view::component::screenInfo
