/*
 * Builds a scene around one vertical list. The list is created in the constructor, so a subclass
 * can set its padding before onCreate runs; onCreate later stores the event's params and inserts
 * the list into the view. onDestroy takes the list out before the base class does its own cleanup.
 */
#include "game/view/scene/scrollListVertical/Abstract.h"

#include "platform/display/Display.h"

namespace game::view::scene::scrollListVertical {

namespace {
// barTop and removeOnClose overwrite what the caller passed, while background is a default that a
// caller's value replaces. Options that are no object are dropped first so that the keys can be
// written.
nlohmann::json listOptions(nlohmann::json options) {
    if (!options.is_object()) options = nlohmann::json::object();
    options["barTop"] = false;
    if (!options.contains("background")) options["background"] = "default";
    options["removeOnClose"] = true;
    return options;
}
}  // namespace

Abstract::Abstract(std::string sceneName, nlohmann::json options, double width, double height)
    : AbstractWithBars(std::move(sceneName), listOptions(std::move(options))),
      scrollListVertical(core::widget::ScrollListVertical::create(width, height - LIST_HEIGHT_MARGIN)) {
    using core::helper::tutorialHelper::TutorialMember;
    extendTutorialData({{"scrollListVertical", [this]() -> TutorialMember { return scrollListVertical; }}});
}

void Abstract::setListMask(const std::string& path, double scaleX, double scaleY) {
    // The mask's centre lies at the list's centre.
    scrollListVertical->setMask(path);
    scrollListVertical->maskX = 0;
    scrollListVertical->maskY = 0;
    scrollListVertical->maskScaleX = scaleX;
    scrollListVertical->maskScaleY = scaleY;
}

void Abstract::placeHeroGrid(int itemsPerRow, core::widget::ScrollListPadding padding, double y, const std::string& mask,
                             double maskScaleY) {
    auto& list = *scrollListVertical;
    list.setMaxItemsPerRow(itemsPerRow);
    list.setPadding(padding);
    // Half the free width goes to each side: a view 925 wide on a screen 1025 wide starts at x =
    // 50.
    list.x = (platform::Display::current().contentWidth() - list.viewWidth()) / 2;
    list.y = y;
    setListMask(mask, 1.3, maskScaleY);
}

void Abstract::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    params = event.params.is_object() ? event.params : nlohmann::json::object();
    view()->insert(scrollListVertical);
}

void Abstract::onDestroy(const platform::SceneEvent& event) {
    if (scrollListVertical) scrollListVertical->removeSelf();
    AbstractWithBars::onDestroy(event);
}

}  // namespace game::view::scene::scrollListVertical
