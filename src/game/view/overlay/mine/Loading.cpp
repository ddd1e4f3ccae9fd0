#include "game/view/overlay/mine/Loading.h"

#include "core/ClassRegistry.h"
#include "core/widget/Text.h"
#include "game/model/Translate.h"

namespace game::view::overlay::mine {

ORV_REGISTER_CLASS("game.view.overlay.mine.Loading", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Loading>(); });

Loading::Loading() {
    options.width = 400;
    options.height = 200;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

std::shared_ptr<platform::Group> Loading::createContent() {
    auto group = PapyrusPopup::createContent();
    group->insert(core::widget::Text::create(model::translate("mine", "create"), {.width = options.contentWidth,
                                                                                  .height = options.contentHeight,
                                                                                  .fontSize = "header1",
                                                                                  .fontColor = "darkGrey",
                                                                                  .verticalAlign = "center",
                                                                                  .horizontalAlign = "center"}));
    return group;
}

}  // namespace game::view::overlay::mine
