#pragma once
// A paged selection screen: the items of an observable list shown a fixed number per page in the
// paged list, with page dots and previous and next arrows that show only with more than one page.
// Each showing takes back, backParams, close, closeParams, title and filter (item id to a flag;
// false hides the item) from its params, falling back to the construction options, and chooseText
// with onChoose (a handle made by chooseParam) when both are given.
#include <memory>
#include <functional>
#include <optional>
#include <string>

#include "game/model/Pages.h"
#include "game/view/component/pageview/PageControl.h"
#include "game/view/component/pageview/PagedList.h"
#include "game/view/element/button/Arrow.h"
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::scene::selection {

class Abstract : public AbstractWithBars,
                 public component::pageview::PagedList::Controller,
                 public model::Pages::FilterDelegate {
public:
    using Item = model::Pages::Item;
    using ItemList = model::Pages::ItemList;
    using ChooseFunction = std::function<void(const Item&)>;

    // The value of the `onChoose` param for `choose`; released when the scene is destroyed.
    static nlohmann::json chooseParam(ChooseFunction choose);

    Abstract(std::string sceneName, nlohmann::json options = nlohmann::json::object());

    // Controller of the paged list and filter of the pages model.
    int getItemCountPerPage() const override { return 1; }
    bool isItemVisible(const Item& itemModel) const override;
    component::pageview::PagedList::ItemViewClass getItemViewClass(const Item&) const override { return {}; }
    std::optional<std::string> getButtonChooseText() const override { return chooseText; }
    void onButtonChoose(const Item& itemModel) override;
    void gotoPreviousPage() override;
    void gotoNextPage() override;

    std::shared_ptr<component::pageview::PagedList> pagedList;
    const std::shared_ptr<model::Pages>& getPagesModel() const { return model; }
    const std::shared_ptr<element::button::Arrow>& getPageButtonPrevious() const { return pageButtonPrevious; }
    const std::shared_ptr<element::button::Arrow>& getPageButtonNext() const { return pageButtonNext; }
    const std::shared_ptr<component::pageview::PageControl>& getPageControl() const { return pageControl; }
    // The params of the last show.
    const nlohmann::json& getParams() const { return params; }

protected:
    // The observable list of item models (none: the pages stay empty).
    virtual std::shared_ptr<ItemList> getItemModelList() { return nullptr; }
    virtual void createCustomContent() {}
    // The id the `filter` param is keyed by (cards, heroes, decks and spells; none for others).
    virtual std::optional<std::int64_t> getItemId(const Item& itemModel) const;

    void onCreate(const platform::SceneEvent& event) override;
    void beforeShow(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void onHide(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

    void refresh();
    void refreshWithReset();
    void updateViewedData(const model::Pages& pages);

    std::shared_ptr<model::Pages> model;
    std::shared_ptr<component::pageview::PageControl> pageControl;
    std::shared_ptr<element::button::Arrow> pageButtonPrevious, pageButtonNext;
    nlohmann::json params = nlohmann::json::object();
    const nlohmann::json defaultOptions;
    ChooseFunction onChoose;
    std::optional<std::string> chooseText;

private:
    void rebuildModel();
    std::shared_ptr<ItemList> itemList;
};

}  // namespace game::view::scene::selection
