/*
 * Draws a centred row of dots and rebuilds the whole row on each notice from the page model, so no
 * dot is updated in place. The subscription made in build is keyed by this object and ends in
 * onRemove.
 */
#include "game/view/component/pageview/PageControl.h"
#include "core/AssetLoader.h"

#include "platform/display/Display.h"
#include "platform/display/Image.h"

namespace game::view::component::pageview {

std::shared_ptr<PageControl> PageControl::create(std::shared_ptr<game::model::Pages> model) {
    auto pc = platform::makeDisplayObject<PageControl>(std::move(model));
    pc->build();
    return pc;
}

void PageControl::build() {
    // The callback holds a raw this, so the weak pointer is locked first; a removed view ignores
    // the notice.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    model->subscribe([this, weak](game::model::Pages* const& pages, game::model::Pages* const&) {
        if (auto self = weak.lock(); self && !isRemoved()) updateViewedData(pages);
    }, this);
    updateViewedData(model.get());
}

void PageControl::updateViewedData(game::model::Pages* pages) {
    if (!pages) return;
    if (control) control->removeSelf();
    const double w = platform::Display::exists() ? platform::Display::current().contentWidth() : 1024;
    const double h = platform::Display::exists() ? platform::Display::current().contentHeight() : platform::DESIGN_HEIGHT;
    control = std::make_shared<platform::Group>();
    control->y = h - 125;
    for (int page = 1; page <= pages->getPageCount(); ++page) {
        auto dot = core::AssetLoader::instance().newImageRect(page == pages->getPageIndex() ? DOT_ACTIVE : DOT_INACTIVE, DOT_SIZE, DOT_SIZE);
        dot->x = (page - 1) * controlDistance;
        control->insert(dot);
    }
    // Set once the dots are in, because the width comes from them: three 10-wide dots at 0, 20 and
    // 40 span 50, so x is 487 at a width of 1024.
    control->x = w / 2 - control->width() / 2;
    insert(control);
}

void PageControl::onRemove() {
    model->unsubscribe(this);
    platform::Group::onRemove();
}

}  // namespace game::view::component::pageview
