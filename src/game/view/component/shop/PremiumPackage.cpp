/*
 * Assembles a premium package offer: a box with a heading, the amount and a scaled picture, and a
 * buy button below it. The model supplies the texts and the picture's id once, during creation.
 * Pressing the button hands the model's premium identifier to the shop controller, and no result
 * comes back to this view.
 */
#include "game/view/component/shop/PremiumPackage.h"

#include <cmath>

#include "core/Application.h"
#include "core/widget/Text.h"
#include "game/controller/Shop.h"
#include "game/model/Translate.h"
#include "game/view/component/shop/premium/Package.h"
#include "game/view/element/box/RepeatBox.h"
#include "game/view/element/button/Text.h"

namespace game::view::component::shop {

std::shared_ptr<PremiumPackage> PremiumPackage::create(std::shared_ptr<model::shop::Premium> package) {
    auto p = platform::makeDisplayObject<PremiumPackage>();
    p->model = std::move(package);
    element::box::BoxOptions o;
    o.width = BOX_WIDTH;
    o.height = BOX_HEIGHT;
    p->box = element::box::RepeatBox::create(o);
    // The box goes in first, so the texts and the picture are drawn on top of it.
    p->insert(p->box);
    p->insert(core::widget::Text::create(model::translate("shop", "zirozeve"), {.width = 170,
                                                                                .height = 40,
                                                                                .x = 27,
                                                                                .y = 30,
                                                                                .fontType = "text",
                                                                                .fontSize = "header1",
                                                                                .fontColor = "darkGrey",
                                                                                .verticalAlign = "center",
                                                                                .horizontalAlign = "center"}));
    // Shares the heading's column, x 27 to 197, and starts 10 below it: the heading ends at 30 +
    // 40 = 70, the amount runs from 80 to 140 and the picture begins at 160. A package without an
    // amount shows 0.
    p->insert(core::widget::Text::create(core::widget::Text::numberText(p->model->amount.value_or(0)),
                                         {.width = 170,
                                          .height = 60,
                                          .x = 27,
                                          .y = 80,
                                          .fontSize = "bigCardValues",
                                          .fontColor = "white",
                                          .verticalAlign = "center",
                                          .horizontalAlign = "center"}));
    auto gem = premium::Package::create(p->model->id);
    gem->xScale = gem->yScale = 0.8;
    const auto bounds = gem->contentBounds();
    // The last term moves the picture right when its content reaches left of its origin: an xMin
    // of -10 adds 8, while zero or a positive xMin adds nothing.
    gem->x = std::round((BOX_WIDTH - std::round(bounds.width() * 0.8)) / 2 + 0.8 * std::max(0.0, -bounds.xMin));
    gem->y = 160;
    p->insert(gem);
    p->gem = gem;
    // The button keeps only a weak pointer, so the model's lifetime does not depend on it.
    std::weak_ptr<model::shop::Premium> weakModel = p->model;
    p->button = element::button::Text::create({.size = "middle",
                                               .color = "green",
                                               .text = p->model->price.get(),
                                               .fontColor = "FFd099",
                                               .onPress = [weakModel] {
                                                   auto m = weakModel.lock();
                                                   auto app = core::gameApplication();
                                                   auto shop = app ? app->getController<controller::Shop>("shop") : nullptr;
                                                   // The identifier is read at the press, not at
                                                   // creation. Without a model, an application or a
                                                   // shop controller the press does nothing.
                                                   if (m && shop) shop->buyPremium(m->premiumIdentifier);
                                               }});
    p->button->xScale = p->button->yScale = 0.8;
    p->button->x = (BOX_WIDTH - p->button->contentWidth() * 0.8) / 2;
    // Places the button 20 below the lower edge of the box, outside it.
    p->button->y = BOX_HEIGHT + 20;
    p->insert(p->button);
    return p;
}

}  // namespace game::view::component::shop
