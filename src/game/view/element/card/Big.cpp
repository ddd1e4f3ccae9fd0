/*
 * Builds a card from the big back and front faces and, on request, lays a slanted text banner over
 * its corner. Cards must come from create, not from the bare constructor, because showBanner needs
 * the front face for the width and the name.
 */
#include "game/view/element/card/Big.h"
#include "core/AssetLoader.h"

#include "platform/runtime/Runtime.h"

namespace game::view::element::card {

std::shared_ptr<Big> Big::create(std::shared_ptr<model::Card> model, bool frontIsSnapshot) {
    if (!model) throw core::ProgrammingError("card.Big: a card model is required");
    auto card = platform::makeDisplayObject<Big>(model);
    card->setFaces(big::Back::create(), big::Front::create(model, frontIsSnapshot));
    // The card stores this function, so a strong pointer in it would keep the card alive forever.
    std::weak_ptr<Big> weak = card;
    card->extendTutorialData({{"front", [weak]() -> core::helper::tutorialHelper::TutorialMember {
                                   auto s = weak.lock();
                                   return s ? core::helper::tutorialHelper::TutorialMember(s->front) : nullptr;
                               }}});
    return card;
}

void Big::showBanner(const std::string& text) {
    // Only the first call has an effect; a later one leaves the old text in place.
    if (banner) return;
    bannerGroup = platform::makeDisplayObject<Banner>();
    insert(bannerGroup);
    banner = core::AssetLoader::instance().newImageRect("game/assets/img/ui/card/big/banner.png", BANNER_WIDTH, BANNER_HEIGHT);
    banner->x = getWidth() - BANNER_WIDTH + 4;
    banner->y = -6;
    bannerGroup->insert(banner);
    // With a width of 447 the banner starts at x = 447 - 168 + 4 = 283, and the name must end
    // before that.
    bigFront()->fitNameBefore(banner->x);
    core::widget::TextOptions o;
    o.width = 120;
    o.height = 51;
    o.fontSize = "header1";
    o.fontColor = "black";
    o.borderColor = "black";
    o.horizontalAlign = "center";
    o.verticalAlign = "center";
    bannerText = core::widget::Text::create(text, o);
    bannerText->rotation = 45;
    bannerText->x = banner->x + 80;
    bannerText->y = banner->y;
    bannerGroup->insert(bannerText);
    for (const platform::DisplayObjectPtr& o2 : {platform::DisplayObjectPtr(banner), platform::DisplayObjectPtr(bannerText)}) {
        o2->alpha = 0;
        platform::TransitionParams p;
        p.properties = {{"alpha", 1}};
        p.time = BANNER_FADE_MS;
        // The card's own tag lets its removal cancel the fade.
        p.tag = transitionTag;
        platform::runtime().transitions().to(o2, p);
    }
}

}  // namespace game::view::element::card
