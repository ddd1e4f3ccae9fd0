/*
 * Adds a check image to the shared entry layout, over the small footer.
 */
#include "game/view/component/achievements/overview/achievement/Finished.h"

#include "core/AssetLoader.h"

namespace game::view::component::achievements::overview::achievement {

std::shared_ptr<Finished> Finished::create(const model::Achievements::Entry& entry) {
    auto view = std::make_shared<Finished>(entry);
    view->build("footerBox_small.png", FOOTER_HEIGHT);
    auto check = core::AssetLoader::instance().newImageRect(std::string(DIRECTORY) + "finished.png", CHECK_WIDTH, CHECK_HEIGHT);
    // The check is as high as the footer, 52 points, so starting at the footer's top makes it fill
    // that height exactly.
    check->y = view->footerY();
    view->insert(check);
    return view;
}

}  // namespace game::view::component::achievements::overview::achievement
