/*
 * Lets the player pick a world and sends the request that creates an account or a character. The
 * param `initialCreate`, read once in onCreate(), decides which request create() sends and whether
 * there is a way back to the character list. Picker entries count from 1 in the order of the
 * model's names, and select() keeps the chosen number and its highlight in step. The create button
 * sleeps from the request until the controller calls back.
 */
#include "lobby/view/scene/Dev.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"
#include "lobby/controller/Account.h"
#include "lobby/model/Worlds.h"
#include "lobby/view/component/Elements.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace lobby::view::scene {

void Dev::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    // value() throws on JSON that is not an object, so the type is tested first. Missing params or
    // a missing key mean false.
    initialCreate_ = event.params.is_object() && event.params.value("initialCreate", false) == true;
    const auto& display = platform::Display::current();
    const double w = display.contentWidth();
    view()->insert(component::splashBackground());

    auto label = component::text("Region/Server", "header1", "beige", w);
    label->y = 90;
    view()->insert(label);

    const auto names = getModel<model::Worlds>("worlds")->getNames();
    const double pickerX = (w - PICKER_WIDTH) / 2, pickerY = 160;
    // Ten points of margin above and below the entries: three names give 56 * 3 + 20 = 188, from
    // 150 to 338, around entries that fill 160 to 328.
    auto wheel = platform::Rect::create(PICKER_WIDTH, ENTRY_HEIGHT * static_cast<double>(names.size()) + 20, 10);
    wheel->setFillColor(0.95f, 0.92f, 0.84f, 0.95f);
    wheel->x = pickerX;
    wheel->y = pickerY - 10;
    view()->insert(wheel);
    std::weak_ptr<Dev> weak = std::static_pointer_cast<Dev>(shared_from_this());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        auto highlight = platform::Rect::create(PICKER_WIDTH - 20, ENTRY_HEIGHT - 6, 6);
        highlight->setFillColor(0.85f, 0.65f, 0.25f, 0.8f);
        highlight->x = pickerX + 10;
        highlight->y = pickerY + ENTRY_HEIGHT * static_cast<double>(i) + 3;
        // Only the selected entry shows its highlight, the first one at the start.
        highlight->isVisible = index == selected_;
        // The highlight is also the tap area of its entry, so it has to take taps while it is
        // invisible. Otherwise only the entry already selected could be tapped.
        highlight->isHitTestable = true;
        highlight->addEventListener("tap", [weak, index](const platform::DisplayEvent&) {
            if (auto self = weak.lock()) self->select(index);
            return true;
        });
        view()->insert(highlight);
        highlights_.push_back(highlight);
        core::widget::TextOptions options;
        options.fontType = "Amarante";
        options.fontSize = "header3";
        options.fontColor = "black";
        options.width = PICKER_WIDTH;
        options.horizontalAlign = "center";
        auto entry = core::widget::Text::create(names[i], options);
        entry->x = pickerX;
        entry->y = pickerY + ENTRY_HEIGHT * static_cast<double>(i) + 12;
        view()->insert(entry);
    }

    createButton_ = component::textButton("Erstellen", "green", [weak] {
        if (auto self = weak.lock()) self->create();
    });
    // Follows the length of the picker: with three names the button starts at 160 + 168 + 40 =
    // 368, 30 points below the picker's background.
    const double buttonsY = pickerY + ENTRY_HEIGHT * static_cast<double>(names.size()) + 40;
    createButton_->x = (w - createButton_->contentWidth()) / 2;
    createButton_->y = buttonsY;
    view()->insert(createButton_);
    if (!initialCreate_) {
        cancelButton_ = component::textButton("Abbrechen", "red", [weak] {
            auto self = weak.lock();
            if (auto lobbyApp = self ? self->app() : nullptr) lobbyApp->view->redirect("characters");
        });
        cancelButton_->x = (w - cancelButton_->contentWidth()) / 2;
        cancelButton_->y = buttonsY + createButton_->contentHeight() + 16;
        view()->insert(cancelButton_);
    }
}

// Accepts 1 up to the number of entries and ignores other values, so the old choice stays. With
// three entries, 2 shows highlights_[1] and hides the other two, while 0 and 4 change nothing.
void Dev::select(int index) {
    if (index < 1 || index > static_cast<int>(highlights_.size())) return;
    selected_ = index;
    for (std::size_t i = 0; i < highlights_.size(); ++i) highlights_[i]->isVisible = static_cast<int>(i) + 1 == index;
}

void Dev::create() {
    auto lobbyApp = app();
    auto account = lobbyApp ? lobbyApp->getController<controller::Account>("account") : nullptr;
    // Leaves before the button is switched off, since without a controller no callback would
    // switch it on again.
    if (!account) return;
    createButton_->deactivate();
    if (initialCreate_) {
        // The callback holds the button weakly, because the answer may come after the scene has
        // gone. This request carries no world; the picked one is used only for createCharacter().
        account->createAccount([weak = std::weak_ptr<core::widget::Button>(createButton_)](const nlohmann::json&) {
            if (auto b = weak.lock()) b->activate();
        });
        return;
    }
    // The picker's number goes to the model as it is, counted from 1.
    const int world = getModel<model::Worlds>("worlds")->getWorldByIndex(selected_);
    account->createCharacter(controller::Account::SHARD, world,
                             [weak = std::weak_ptr<core::widget::Button>(createButton_)](const nlohmann::json&) {
                                 if (auto b = weak.lock()) b->activate();
                             });
}

}  // namespace lobby::view::scene
