/*
 * Shows the earned stars as a number such as "7/15" over a title image, with a star picture at its
 * left. create builds the fixed images once and ties rebuild to the model's earnedStars; rebuild
 * then replaces the text widget whenever that subscription calls back. Removing the view ends the
 * subscription.
 */
#include "game/view/component/campaign/ProgressIndicator.h"

#include "core/AssetLoader.h"
#include "platform/display/Image.h"

namespace game::view::component::campaign {

std::shared_ptr<ProgressIndicator> ProgressIndicator::create(std::shared_ptr<model::Campaign> campaignModel) {
    auto indicator = std::make_shared<ProgressIndicator>();
    indicator->campaignModel = std::move(campaignModel);
    auto& assets = core::AssetLoader::instance();
    if (auto background = assets.newImageRect("game/assets/img/ui/campaign/title.png", WIDTH, HEIGHT)) indicator->insert(background);
    if (auto star = assets.newImageRect("game/assets/img/ui/campaign/star.png", STAR_SIZE, 61)) {
        star->x = -STAR_SIZE / 2;
        star->y = -8.5;
        indicator->insert(star);
    }
    // The callback is held by the model, so it keeps a weak pointer and does not extend the
    // indicator's life.
    std::weak_ptr<ProgressIndicator> weak = indicator;
    // With a model, rebuild is left to the subscription's callback; without one it runs once here
    // and shows "0/0".
    if (indicator->campaignModel)
        indicator->campaignModel->earnedStars.subscribe(
            [weak](const auto&, const auto&) {
                if (auto self = weak.lock()) self->rebuild();
            },
            indicator.get());
    else
        indicator->rebuild();
    return indicator;
}

void ProgressIndicator::rebuild() {
    int earned = 0, amount = 0;
    if (campaignModel) {
        for (const char* key : {"easy", "medium", "hard"}) {
            auto it = campaignModel->earnedStars.get().find(key);
            // A difficulty without an entry adds nothing to the sum.
            if (it != campaignModel->earnedStars.get().end()) earned += it->second;
        }
        amount = campaignModel->battlesetAmount;
    }
    if (counter) counter->removeSelf();
    counter = core::widget::Text::create(std::to_string(earned) + "/" + std::to_string(3 * amount),
                                         {.height = 34, .fontType = "number", .fontSize = "header4", .fontColor = "black",
                                          .verticalAlign = "center", .horizontalAlign = "left"});
    // A quarter of STAR_SIZE less 10 moves the text 5.75 right of centre, making room for the
    // star.
    counter->x = (WIDTH - counter->contentWidth()) / 2 + 0.25 * STAR_SIZE - 10;
    counter->y = (HEIGHT - 34) / 2;
    insert(counter);
}

void ProgressIndicator::onRemove() {
    if (campaignModel) campaignModel->earnedStars.unsubscribe(this);
    platform::Group::onRemove();
}

}  // namespace game::view::component::campaign
