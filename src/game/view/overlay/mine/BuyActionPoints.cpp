/*
 * Sells a refill of action points for the premium resource. createContent builds the title and the
 * buy button and fits the popup's width to them; a press goes to buy, which sends one server call
 * at a time. On success the answer is handed to the mine and resources controllers and the popup
 * closes. On a refusal or a lost connection it stays open with an error message, ready for another
 * try.
 */
#include "game/view/overlay/mine/BuyActionPoints.h"

#include "connection/Connection.h"
#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/helper.h"
#include "game/controller/Mine.h"
#include "game/controller/Resources.h"
#include "game/controller/ServerCall.h"
#include "game/model/Inventory.h"
#include "game/model/Translate.h"
#include "game/view/element/text/ErrorMessage.h"

namespace game::view::overlay::mine {

ORV_REGISTER_CLASS("game.view.overlay.mine.BuyActionPoints", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<BuyActionPoints>(); });

BuyActionPoints::BuyActionPoints() {
    options.closeOnTapEmpty = true;
    options.closeButton = true;
    options.height = HEIGHT;
}

std::shared_ptr<core::widget::Text> BuyActionPoints::createTitle() {
    return core::widget::Text::create(model::translate("shop", "refillPickaxesTitle"), {.width = 340,
                                                                                        .height = 40,
                                                                                        .multiline = false,
                                                                                        .fontType = "text",
                                                                                        .fontSize = "scaling_header1",
                                                                                        .verticalAlign = "center",
                                                                                        .horizontalAlign = "center"});
}

std::shared_ptr<element::button::Resource> BuyActionPoints::createBuyButton() {
    // The button belongs to the popup, so its handler holds a weak pointer to avoid a cycle that
    // would keep both alive.
    std::weak_ptr<BuyActionPoints> weak = std::static_pointer_cast<BuyActionPoints>(shared_from_this());
    element::button::ResourceOptions o;
    // The label is written out here, while the balance check below uses PRICE; a new price has to
    // change both.
    o.text = "10";
    o.resource = "premium";
    o.color = "green";
    o.size = "middle";
    o.fontColor = "FFd099";
    o.onPress = [weak] {
        if (auto self = weak.lock()) self->buy();
    };
    auto button = element::button::Resource::create(std::move(o));
    auto game = core::gameApplication();
    auto inventory = game ? game->getModel<model::Inventory>("inventory") : nullptr;
    const auto* premium = inventory ? inventory->resources->get("premium") : nullptr;
    // An unknown balance counts as too little, and a balance of exactly PRICE is enough. The check
    // is made once, when the button is created.
    if (!premium || premium->get() < PRICE) button->deactivate();
    return button;
}

std::shared_ptr<platform::Group> BuyActionPoints::createContent() {
    auto group = abstract::Popup::createContent();
    buyTitle = createTitle();
    buyButton = createBuyButton();
    // The wider of the two widgets sets the width: with a title of 340 and a button of 200, the
    // title starts at MARGINS and the button 70 further right.
    const double width = std::max(buyButton->contentWidth(), buyTitle->contentWidth()) + 2 * MARGINS;
    // The width is known only after the widgets have been measured, so code that relies on
    // options.width must run after this point.
    options.width = width;
    buyTitle->x = (width - buyTitle->contentWidth()) / 2;
    buyButton->x = (width - buyButton->contentWidth()) / 2;
    buyButton->y = buyTitle->contentHeight() + 10;
    group->insert(buyTitle);
    group->insert(buyButton);
    return group;
}

// While a call is under way, pending drops further presses, so that a double tap does not buy
// twice. The three handlers below clear it if the popup still exists.
void BuyActionPoints::buy() {
    if (pending) return;
    pending = true;
    std::weak_ptr<BuyActionPoints> weak = std::static_pointer_cast<BuyActionPoints>(shared_from_this());
    connection::CallOptions call;
    call.onSuccess = [weak](const nlohmann::json& result) {
        auto game = core::gameApplication();
        // The game's state is updated before the popup is looked up, because the purchase counts
        // even if the popup has gone in the meantime.
        if (game) {
            if (auto mine = game->getController<controller::Mine>("mine"); mine && result.is_object() && result.contains("actionPoints"))
                mine->updateActionPoints(result["actionPoints"]);
            if (auto resources = game->getController<controller::Resources>("resources")) resources->updateResources(result);
        }
        auto self = weak.lock();
        if (!self) return;
        self->pending = false;
        // A popup the player has already closed is not closed again.
        if (!self->isRemoved()) self->closeOverlay();
    };
    call.onError = [weak](const nlohmann::json& response) {
        // The code is logged even when the popup is gone; the message for the player needs the
        // popup.
        const std::string code = controller::firstErrorCode(response);
        core::helper::debug::print("Shop.buyActionPoints refused: " + code);
        auto self = weak.lock();
        if (!self) return;
        self->pending = false;
        self->showError(model::translateCode("shop", code, "buyFailed", "The purchase failed."));
    };
    call.onConnectionError = [weak] {
        auto self = weak.lock();
        if (!self) return;
        // There is no answer to apply here, so only the popup changes: the button takes presses
        // again and the error appears.
        self->pending = false;
        self->showError(model::translate("general", "connectionError", nullptr, "No connection to the server."));
    };
    connection::game().call("Shop.buyActionPoints", std::move(call));
}

void BuyActionPoints::showError(const std::string& text) {
    // Recorded before the checks, so shownError holds the latest text even when there is nothing
    // to draw it on.
    shownError = text;
    if (isRemoved() || !window) return;
    // The previous message is taken away first, so repeated failures do not pile up on each other.
    if (errorMessage) errorMessage->removeSelf();
    auto message = element::text::ErrorMessage::create(text);
    errorMessage = message;
    // The message goes into the view, not the window, so the window's position is added: a window
    // at 100 that is 400 wide puts a message of 300 at 150. Its top lies 40 above the window's
    // lower edge.
    message->x = window->x + (window->contentWidth() - message->contentWidth()) / 2;
    message->y = window->y + window->contentHeight() - 40;
    view->insert(message);
}

}  // namespace game::view::overlay::mine
