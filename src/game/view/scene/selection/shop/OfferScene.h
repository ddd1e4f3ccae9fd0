#pragma once
// Base of the booster and treasure shops: the shop's background, navigation, resource bar and
// account display, and a copy of one offer list of the shop model made when the screen is created.
#include <memory>
#include <string>
#include <vector>

#include "core/Application.h"
#include "game/model/Shop.h"
#include "game/view/scene/selection/Abstract.h"

namespace game::view::scene::selection::shop {

class OfferScene : public selection::Abstract {
protected:
    OfferScene(std::string sceneName, const std::string& title);

    // The offers of `list` of the shop model, copied once.
    template <class T>
    std::shared_ptr<ItemList> copyOffers(std::vector<std::shared_ptr<T>> model::Shop::*list) {
        if (offers) return offers;
        offers = std::make_shared<ItemList>();
        auto app = core::gameApplication();
        if (auto shop = app ? app->getModel<model::Shop>("shop") : nullptr)
            for (const auto& offer : (*shop).*list) offers->insert(offer);
        return offers;
    }

private:
    std::shared_ptr<ItemList> offers;
};

}  // namespace game::view::scene::selection::shop
