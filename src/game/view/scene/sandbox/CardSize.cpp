/*
 * Compares two scaled views of one card model side by side. onCreate() sizes and places both
 * cards, then adds a button that flips the first and one that calls firework(). The callbacks hold
 * weak pointers, so a button never keeps the card or the scene alive.
 */
#include "game/view/scene/sandbox/CardSize.h"

#include <utility>

#include "core/helper.h"
#include "game/model/card/combat/Active.h"
#include "game/view/effect/Features.h"
#include "game/view/element/button/Text.h"
#include "game/view/element/card/Big.h"
#include "platform/display/Display.h"

namespace game::view::scene::sandbox {

nlohmann::json CardSize::testCardRecord() {
    return {{"cardId", 11},     {"mana", 3},      {"hp", 9},        {"hpMax", 9},     {"hpBase", 9},
            {"damage", 3},      {"damageBase", 3}, {"damageMax", 3}, {"ready", true},  {"element", "fire"},
            {"level", 1},       {"armorBase", 99}, {"values", {{"heal", 4}}}};
}

CardSize::CardSize() : AbstractWithBars("sandbox.cardSize", {{"back", "sandbox"}}) {}

void CardSize::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    const auto& display = platform::Display::current();
    const double centreX = display.contentWidth() / 2, centreY = display.contentHeight() / 2;
    card_ = std::make_shared<model::card::combat::Active>(testCardRecord());
    // A negative left means that the card's right edge goes to the centre line. That position
    // needs the scaled width, which is known only in here, so the caller can't pass it.
    auto place = [&](double height, double left) {
        auto card = element::card::Big::create(card_);
        // Measured while the card is unscaled. Once the scale is set, contentWidth() and
        // contentHeight() give the scaled size used below: on a screen 768 high the cards start at
        // y = 384 - 260 = 124 and 384 - 270 = 114.
        const double scale = height / card->contentHeight();
        card->xScale = card->yScale = scale;
        card->x = left < 0 ? centreX - card->contentWidth() : left;
        card->y = centreY - card->contentHeight() / 2;
        view()->insert(card);
        return card;
    };
    first_ = place(FIRST_HEIGHT, -1);
    second_ = place(SECOND_HEIGHT, centreX + GAP);
    second_->showBanner("Neu");

    std::weak_ptr<element::card::Big> weakFirst = first_;
    auto flip = element::button::Text::create({.size = "small", .color = "green", .text = "Flip", .onPress = [weakFirst] {
                                                   if (auto c = weakFirst.lock()) c->flip(600, "fromLeft");
                                               }});
    auto* self = this;
    // The raw pointer is used only after this check. The scene must be owned by a shared_ptr,
    // otherwise weak_from_this() is empty and the button does nothing.
    std::weak_ptr<platform::Scene> alive = weak_from_this();
    auto fire = element::button::Text::create({.size = "small", .color = "green", .text = "Feuerwerk", .onPress = [self, alive] {
                                                   if (!alive.expired()) self->firework();
                                               }});
    for (const auto& [button, y, label] : {std::tuple{flip, 100.0, "Flip"}, std::tuple{fire, 300.0, "Feuerwerk"}}) {
        button->x = 20;
        button->y = y;
        view()->insert(button);
        buttons_[label] = button;
    }
}

// A firework at a random point: x from 200 to the width - 400, y from 100 to the height - 400.
void CardSize::firework() {
    const auto& display = platform::Display::current();
    // std::max keeps the range valid on a small screen. A width of 1365 gives 200 to 965, while a
    // width of 500 would give 100 as the upper end and is raised to 200.
    const int x = core::helper::randomInt(200, std::max(200, static_cast<int>(display.contentWidth()) - 400));
    const int y = core::helper::randomInt(100, std::max(100, static_cast<int>(display.contentHeight()) - 400));
    auto f = effect::general::Firework::create(x, y);
    // Inserted before it runs; f is local, so the view's group is what holds it after this method
    // returns.
    view()->insert(f);
    f->run();
}

}  // namespace game::view::scene::sandbox
