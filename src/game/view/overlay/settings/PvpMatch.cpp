#include "game/view/overlay/settings/PvpMatch.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/controller/Pvp.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"
#include "game/view/overlay/general/Callback.h"

namespace game::view::overlay::settings {

ORV_REGISTER_CLASS("game.view.overlay.settings.PvpMatch", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<PvpMatch>(); });

namespace {
std::shared_ptr<controller::Pvp> pvp() {
    auto game = core::gameApplication();
    return game ? game->getController<controller::Pvp>("pvp") : nullptr;
}
constexpr double LINE_SCALE = 0.8;
}  // namespace

PvpMatch::PvpMatch() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = false;
    options.closeOnTapEmpty = false;
}

std::optional<std::string> PvpMatch::getTitle(const nlohmann::json&) { return model::translate("friendly_pvp", "title"); }

std::shared_ptr<platform::Group> PvpMatch::createContent() {
    auto group = PapyrusPopup::createContent();
    const double cw = options.contentWidth;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<PvpMatch>(weak.lock()); };
    name = element::account::InputLine::create(model::translate("friendly_pvp", "opponent"),
                                               {.placeholder = model::translate("friendly_pvp", "name")});
    name->xScale = name->yScale = LINE_SCALE;
    name->x = (cw - element::account::InputLine::WIDTH * LINE_SCALE) / 2;
    name->y = -10;
    group->insert(name);
    cancelButton = element::button::Text::create({.color = "red", .text = model::translate("general", "cancel"), .onPress = [self] {
                                                      if (auto s = self()) s->cancel();
                                                  }});
    startButton = element::button::Text::create({.text = model::translate("friendly_pvp", "start"), .onPress = [self] {
                                                     if (auto s = self()) s->request();
                                                 }});
    const double y = options.contentHeight - startButton->contentHeight() + 20;
    cancelButton->x = cw / 2 - cancelButton->contentWidth() - 15;
    startButton->x = cw / 2 + 15;
    cancelButton->y = startButton->y = y;
    group->insert(cancelButton);
    group->insert(startButton);
    return group;
}

void PvpMatch::request() {
    auto controller = pvp();
    if (!controller) return;
    const auto deckId = model::numberField(params, "deckId");
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    name->clearIcon();
    name->showError(std::nullopt);
    controller->requestFriendlyMatch(name->getValue(), static_cast<std::int64_t>(deckId.value_or(0)),
                                     [weak](const std::vector<std::string>& codes) {
                                         auto s = std::static_pointer_cast<PvpMatch>(weak.lock());
                                         if (!s || s->isRemoved()) return;
                                         s->name->showIcon(false);
                                         s->name->showError(model::translate("friendly_pvp", codes.empty() ? "error" : codes.front()));
                                     });
}

void PvpMatch::cancel() {
    if (auto controller = pvp()) controller->cancelFriendly();
    general::hideThen({});
}

}  // namespace game::view::overlay::settings
