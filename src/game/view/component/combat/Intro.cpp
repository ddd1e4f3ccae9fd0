/*
 * Puts the bound values of a combat intro into an animator layout and shows it, with an extra name
 * text outside the live environment. Creation settles the model and the name text, and `start`
 * then builds the animator. The name text sits on the display's stage and not in this group, so
 * both ways out, the layout's `closeOverlay` and the group's removal, have to take it away
 * themselves.
 */
#include "game/view/component/combat/Intro.h"

#include <string>
#include <utility>

#include "core/Application.h"
#include "core/animator/Animator.h"
#include "core/helper.h"
#include "core/helper/debugHelper.h"
#include "core/widget/Text.h"
#include "gameconfig.h"
#include "lobby/model/Account.h"
#include "platform/display/Display.h"

namespace game::view::component::combat {

// A null model is replaced by a default one, so `start` can read `model_` without a check.
std::shared_ptr<Intro> Intro::create(std::shared_ptr<model::combat::CombatIntro> combatIntroModel) {
    auto intro = platform::makeDisplayObject<Intro>();
    intro->model_ = combatIntroModel ? std::move(combatIntroModel) : std::make_shared<model::combat::CombatIntro>();
    if (!gameconfig().isLive()) intro->showAccountName();
    return intro;
}

void Intro::showAccountName() {
    // Stays "Unknown" when there is no lobby application, no account or no current character.
    std::string name = "Unknown";
    auto lobby = core::lobbyApplication();
    if (auto account = lobby ? lobby->getModel<lobby::model::Account>("account") : nullptr; account && account->currentCharacter)
        name = account->currentCharacter->name;
    core::helper::debug::print("[Dev-Info] Account-Name: " + name);
    accountName_ = core::widget::Text::create(name, {.fontSize = "text", .fontColor = "beige"});
    const auto& display = platform::Display::current();
    accountName_->anchorX = 0;
    accountName_->x = ACCOUNT_NAME_MARGIN;  // whole, not cut at the screen's edge
    accountName_->y = (display.contentHeight() - accountName_->contentHeight()) / 2;
    display.stage()->insert(accountName_);
}

void Intro::start() {
    // A second call while the layout is up does nothing; once `closeOverlay` has cleared
    // `animator_`, a call builds it anew.
    if (animator_) return;
    core::animator::DataBinding binding;
    binding["global"] = {{"legendLeft", model_->getPlayerModel()},
                         {"legendRight", model_->getEnemyModel()},
                         {"player1Level", model_->getPlayerLevel()},
                         {"player1Name", model_->getPlayerName()},
                         {"player2Level", model_->getEnemyLevel()},
                         {"player2Name", model_->getEnemyName()}};
    // The callback goes into the animator that this intro owns, so a strong pointer here could
    // keep both alive in a circle.
    std::weak_ptr<Intro> weak = std::static_pointer_cast<Intro>(shared_from_this());
    binding["closeFinished"] = {{"closeOverlay", std::function<void()>([weak] {
                                     auto s = weak.lock();
                                     if (!s) return;
                                     if (s->animator_) s->animator_->removeSelf();
                                     s->animator_ = nullptr;
                                     if (s->accountName_) s->accountName_->removeSelf();
                                     s->accountName_ = nullptr;
                                 })}};
    animator_ = core::animator::Animator::create(LAYOUT, std::move(binding));
    insert(animator_);
}

// The development name goes with the intro: it is not part of any screen.
void Intro::onRemove() {
    // Already null when the layout closed first, so closing and then removing is harmless.
    if (accountName_) accountName_->removeSelf();
    accountName_ = nullptr;
    animator_ = nullptr;
    platform::Group::onRemove();
}

}  // namespace game::view::component::combat
