/*
 * Ties the level and experience display to a character model and makes it available to the class
 * registry. Creation merges options, builds the parts and subscribes to the experience; each
 * change then redraws from the model's current values. Finalizing undoes the subscription before
 * the base cleanup.
 */
#include "game/view/element/account/AccountProgress.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"

namespace game::view::element::account {

ORV_REGISTER_CLASS("game.view.element.account.AccountProgress", platform::DisplayObject,
                   [] { return AccountProgress::create(); });

std::shared_ptr<AccountProgress> AccountProgress::create(WithXpOptions options, std::shared_ptr<model::Character> c) {
    auto display = platform::makeDisplayObject<AccountProgress>();
    // The defaults fill what the caller left out, so x and y have values when they are read below.
    display->options = options.mergeOver({.showLevel = true, .showXp = true, .interactive = false, .x = 20, .y = 1});
    display->build();
    display->x = *display->options.x;
    display->y = *display->options.y;
    if (!c)
        if (auto app = core::gameApplication()) c = app->getModel<model::Character>("character");
    display->character = c;
    if (c) {
        auto* self = display.get();
        // Experience alone triggers a redraw; level and maximum are read at that moment, so they
        // need to be set before it. The raw pointer relies on finalize to unsubscribe.
        c->xp.subscribe(
            [self](const double&, const double&) {
                if (self->character)
                    self->setLevelXp(self->character->level.get(), self->character->xp.get(), self->character->xpMax.get());
            },
            self);
    }
    return display;
}

void AccountProgress::init(const nlohmann::json& params) {
    // The new params win, and earlier options fill the gaps.
    options = WithXpOptions::fromJson(params).mergeOver(options);
    if (options.interactive.value_or(false)) makeInteractive();
}

void AccountProgress::finalize() {
    if (character) character->xp.unsubscribe(this);
    character = nullptr;
    WithXp::finalize();
}

}  // namespace game::view::element::account
