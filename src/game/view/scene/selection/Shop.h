#pragma once
// The shop's category screen ("selection.shop"): the treasures and the boosters, three a page. Its
// creation loads the store's prices and, unless `shouldKeepOverlays` is given, closes the top overlay.
#include "game/view/scene/selection/Abstract.h"

namespace game::view::scene::selection {

class Shop : public Abstract {
public:
    static constexpr const char* SCENE_NAME = "selection.shop";
    Shop();
    int getItemCountPerPage() const override { return 3; }
    component::pageview::PagedList::ItemViewClass getItemViewClass(const Item&) const override;
    std::optional<std::string> getButtonChooseText() const override;
    void onButtonChoose(const Item& itemModel) override;

protected:
    std::shared_ptr<ItemList> getItemModelList() override;
    void onCreate(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<ItemList> categories;
};

}  // namespace game::view::scene::selection
