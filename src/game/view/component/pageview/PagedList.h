#pragma once
// The horizontally paged list of a paged selection screen: three page groups side by side (the
// previous, the current and the next page) that follow the finger, a release decision from the
// swipe's distance and speed, sliding page changes, and item views spaced evenly with a spacing
// shared by all pages. The list's controller (the selection scene) moves the model's page index;
// the list slides when the model reports the move.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/helper/tutorialHelper.h"
#include "game/model/Pages.h"
#include "platform/display/Group.h"
#include "platform/runtime/Timers.h"

namespace game::view::component::pageview {

class PagedList : public platform::Group, public core::helper::tutorialHelper::TutorialPublisher {
public:
    using Item = game::model::Pages::Item;
    using ItemViewClass = std::function<platform::DisplayObjectPtr(const Item& itemModel)>;

    // What the list needs of the screen that owns it.
    class Controller {
    public:
        virtual ~Controller() = default;
        virtual int getItemCountPerPage() const = 0;
        virtual bool isItemVisible(const Item& itemModel) const = 0;
        // The view class of an item; the list constructs the view with the item model.
        virtual ItemViewClass getItemViewClass(const Item& itemModel) const = 0;
        // A caption for the choose buttons, or none.
        virtual std::optional<std::string> getButtonChooseText() const { return std::nullopt; }
        virtual void onButtonChoose(const Item& itemModel) { (void)itemModel; }
        virtual void initItemView(const platform::DisplayObjectPtr& itemView) { (void)itemView; }
        // The placeholder class of empty slots, or none; the list constructs it with the controller.
        using PlaceholderClass = std::function<platform::DisplayObjectPtr(Controller& controller)>;
        virtual PlaceholderClass getItemPlaceholderClass() const { return {}; }
        virtual void gotoPreviousPage() = 0;
        virtual void gotoNextPage() = 0;
    };

    // An item view that offers a choose button.
    class ChooseButtonView {
    public:
        virtual ~ChooseButtonView() = default;
        virtual void updateButton(std::function<void()> onPress, const std::string& text) = 0;
    };

    static constexpr double LIST_Y = 90;
    static constexpr double PAGE_HEIGHT = 586;
    static constexpr double ITEM_PADDING = 10;
    static constexpr double TAP_SENSITIVITY = 50;
    static constexpr double SWITCH_PAGE_THRESHOLD_MS = 200;
    static constexpr double SPRING_BACK_MS = 200;
    static constexpr double PAGE_CHANGE_MS = 400;

    // The controller is held weakly (it owns the list); the model is shared with it.
    static std::shared_ptr<PagedList> create(std::weak_ptr<Controller> controller, std::shared_ptr<game::model::Pages> model);
    PagedList(std::weak_ptr<Controller> controller, std::shared_ptr<game::model::Pages> model);

    // Rebuilds the page groups from the model.
    void updateViewedData(const std::shared_ptr<game::model::Pages>& model);
    // Builds the neighbour pages `timeout` ms later and keeps them built from then on.
    void loadCachedPages(double timeout);
    void unloadCachedPages();
    // The next pages built compute their spacing anew.
    void reset() { spaceBetweenElements = 0; }
    bool touch(const platform::DisplayEvent& event);

    std::shared_ptr<platform::Group> currentPageItems;
    const std::shared_ptr<platform::Group>& getPreviousPageItems() const { return previousPageItems; }
    const std::shared_ptr<platform::Group>& getNextPageItems() const { return nextPageItems; }
    bool getIsInTransition() const { return isInTransition; }
    // The page that currentPageItems shows.
    int getShownPageIndex() const { return shownPageIndex; }
    double getSpaceBetweenElements() const { return spaceBetweenElements; }

    const char* typeName() const override { return "game.view.component.pageview.PagedList"; }

protected:
    void build();
    void finalize();
    void onRemove() override;

private:
    enum class Towards { Previous, Next };

    void subscribeModel();
    std::shared_ptr<platform::Group> buildPage(int pageIndex);
    void spaceElements(const std::shared_ptr<platform::Group>& page);
    void removePages();
    void buildNeighbours();
    void releaseDecision(double releaseX);
    void springBack();
    void pageChange(Towards towards);
    void endPageChange(Towards towards);
    void slide(const std::shared_ptr<platform::Group>& page, double x, double time);
    double contentWidth() const;
    double contentHeight() const;

    std::weak_ptr<Controller> controller;
    std::shared_ptr<game::model::Pages> model;
    std::shared_ptr<platform::Group> previousPageItems, nextPageItems;
    bool isInTransition = false;
    bool doLoadCachedPages = false;
    std::optional<platform::TimerHandle> loadCachedPagesTimer;
    double spaceBetweenElements = 0;
    double touchStartPointX = 0;
    double lastTouchX = 0;  // the finger's latest x during the current touch
    double lastTouchBeginTime = 0;
    bool isFocus = false;
    int shownPageIndex = 0;
    // A rebuild or page move that came while a page change ran: caught up when it ends.
    bool missedUpdate = false;
    bool rebuilding = false;
    std::string tag;
};

}  // namespace game::view::component::pageview
