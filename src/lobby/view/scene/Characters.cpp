/*
 * Lists the account's characters in a table and logs in the one that is tapped. The account model
 * drives the table: fill() rebuilds the rows at creation and again on each change of the
 * characters, and choose() turns a row number back into a character by walking the same list. The
 * locked flag joins the two, as it stops further choices and keeps rebuilt rows dimmed. The model
 * is held weakly, and the subscription ends in onDestroy().
 */
#include "lobby/view/scene/Characters.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "lobby/controller/Account.h"
#include "lobby/model/Account.h"
#include "lobby/view/component/Elements.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace lobby::view::scene {
namespace {
constexpr float LOCKED_ALPHA = 0.6f;
}

void Characters::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    const auto& display = platform::Display::current();
    const double w = display.contentWidth(), h = display.contentHeight();
    view()->insert(component::splashBackground());

    // The 40 points move the table up to make room for the button: on a stage 768 high it starts
    // at 134 - 40 = 94, ends at 594, and the button follows at 614.
    const double tableX = (w - TABLE_WIDTH) / 2, tableY = (h - TABLE_HEIGHT) / 2 - 40;
    auto frame = platform::Rect::create(TABLE_WIDTH, TABLE_HEIGHT);
    frame->setFillColor(0.95f, 0.92f, 0.84f, 0.92f);
    frame->x = tableX;
    frame->y = tableY;
    view()->insert(frame);
    table_ = core::widget::ScrollListVertical::create(TABLE_WIDTH, TABLE_HEIGHT);
    table_->setMaxItemsPerRow(1);
    table_->x = tableX;
    table_->y = tableY;
    view()->insert(table_);

    std::weak_ptr<Characters> weak = std::static_pointer_cast<Characters>(shared_from_this());
    createButton_ = component::textButton("Neuer Charakter", "green", [weak] {
        auto self = weak.lock();
        if (!self || self->locked_) return;
        if (auto lobbyApp = self->app()) lobbyApp->view->redirect("dev");
    });
    createButton_->x = (w - createButton_->contentWidth()) / 2;
    createButton_->y = tableY + TABLE_HEIGHT + 20;
    view()->insert(createButton_);

    auto account = getModel<model::Account>("account");
    account_ = account;
    // The scene's address is the key of the subscription, and onDestroy() must pass the same one
    // to end it. The fill() below draws the characters already in the model.
    account->characters.subscribe(
        [weak](const core::Slots<model::account::CharacterPtr>&, const core::Slots<model::account::CharacterPtr>&) {
            if (auto self = weak.lock()) self->fill();
        },
        this, false);
    fill();
}

void Characters::onDestroy(const platform::SceneEvent& event) {
    if (auto account = std::dynamic_pointer_cast<model::Account>(account_.lock())) account->characters.unsubscribe(this);
    Scene::onDestroy(event);
}

void Characters::fill() {
    rows_.clear();
    auto account = std::dynamic_pointer_cast<model::Account>(account_.lock());
    std::vector<platform::DisplayObjectPtr> items;
    std::weak_ptr<Characters> weak = std::static_pointer_cast<Characters>(shared_from_this());
    // The conditional yields a temporary list that lives as long as the loop. If the account is
    // gone the list is empty, and so is the table.
    for (const auto& [slot, character] : account ? account->characters.get() : core::Slots<model::account::CharacterPtr>{}) {
        if (!character) continue;
        // Counts only the rows made so far, so empty slots use up no number. choose() relies on
        // this numbering.
        const std::size_t index = rows_.size();
        auto row = core::widget::scrollListVertical::Item::create(TABLE_WIDTH, ROW_HEIGHT, nullptr, [weak, index](const auto&) {
            if (auto self = weak.lock()) self->choose(index);
        });
        auto background = platform::Rect::create(TABLE_WIDTH, ROW_HEIGHT);
        if (index % 2 == 0) background->setFillColor(0.99f, 0.97f, 0.92f, 1);
        else background->setFillColor(0.86f, 0.80f, 0.68f, 1);
        row->insert(background);
        // Name and world share the row: the name runs from 20 to 350 and the world from 350 to
        // 680, which leaves 20 points free at both ends.
        auto name = component::text(character->name, "header1", "black", TABLE_WIDTH / 2 - 20, "left");
        name->x = 20;
        name->y = ROW_HEIGHT / 2 - 20;
        row->insert(name);
        auto world = component::text(character->shard + " " + model::account::Character::text(character->round), "header1",
                                     "black", TABLE_WIDTH / 2 - 20, "right");
        world->x = TABLE_WIDTH / 2;
        world->y = ROW_HEIGHT / 2 - 20;
        row->insert(world);
        // A change of the model after the choice builds new rows, which would otherwise look open
        // to taps again.
        if (locked_) row->alpha = LOCKED_ALPHA;
        items.push_back(row);
        rows_.push_back(row);
    }
    // The table's previous rows go with its new content.
    table_->initWithItems(items);
}

// Finds the character by counting as fill() does, without the empty slots. With the slots A,
// empty, B, row 1 passes A at count 0, skips the empty slot and stops at B. If the account or its
// controller is missing, nothing is locked and a later tap can still work.
void Characters::choose(std::size_t row) {
    if (locked_) return;
    auto account = std::dynamic_pointer_cast<model::Account>(account_.lock());
    auto lobbyApp = app();
    auto controller = lobbyApp ? lobbyApp->getController<controller::Account>("account") : nullptr;
    if (!account || !controller) return;
    std::size_t index = 0;
    for (const auto& [slot, character] : account->characters.get()) {
        if (!character) continue;
        if (index++ != row) continue;
        // Locked before the login starts, so a second tap cannot send another one.
        lock();
        controller->loginCharacter(character->round, character->id);
        return;
    }
}

void Characters::lock() {
    locked_ = true;
    for (auto& row : rows_) row->alpha = LOCKED_ALPHA;
    if (createButton_) createButton_->deactivate();
}

}  // namespace lobby::view::scene
