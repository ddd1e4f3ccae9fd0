/*
 * Shows one button that builds a help view by class name when it is pressed. The first init
 * creates the button; a later one just replaces the stored parameters, so the same button then
 * opens the newly named class.
 */
#include "game/view/element/screenInfo/InfoButton.h"

#include "core/ClassRegistry.h"
#include "game/view/component/screenInfo/ScreenInfoAbstract.h"
#include "platform/display/Display.h"

namespace game::view::element::screenInfo {

ORV_REGISTER_CLASS("game.view.element.screenInfo.InfoButton", platform::DisplayObject, [] { return InfoButton::create(); });

namespace {
// Gives a JSON null when there is no overlayClass. Two parameter sets without one therefore count
// as equal in isEqual, and openHelp does nothing for them.
nlohmann::json overlayClassOf(const nlohmann::json& params) {
    return params.is_object() && params.contains("overlayClass") ? params["overlayClass"] : nlohmann::json();
}
}  // namespace

void InfoButton::init(const nlohmann::json& params) {
    // Stored before the early return below, since openHelp reads the class from here at each
    // press.
    infoParams = params.is_object() ? params : nlohmann::json::object();
    if (infoButton) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto* self = this;
    // The press callback may outlive this object, so the raw pointer is used only while the weak
    // one has not expired.
    infoButton = button::Icon::create({.icon = "info", .onPress = [weak, self] {
                                           if (!weak.expired()) self->openHelp();
                                       }});
    // A value that is present but not a number is treated like a missing one.
    auto number = [this](const char* key) -> std::optional<double> {
        auto it = infoParams.find(key);
        return it != infoParams.end() && it->is_number() ? std::optional<double>(it->get<double>()) : std::nullopt;
    };
    infoButton->alpha = number("alpha").value_or(1);
    // On a content width of 1024, a button 80 wide gets x = 1024 - 80 - 70 = 874.
    infoButton->x = number("x").value_or(platform::Display::current().contentWidth() - infoButton->contentWidth() - 70);
    infoButton->y = number("y").value_or(10);
    insert(infoButton);
}

bool InfoButton::isEqual(const nlohmann::json& params) const { return overlayClassOf(infoParams) == overlayClassOf(params); }

void InfoButton::openHelp() const {
    const auto cls = overlayClassOf(infoParams);
    if (!cls.is_string()) return;
    core::ClassRegistry::instance().build<component::screenInfo::ScreenInfoAbstract>(cls.get<std::string>());
}

void InfoButton::activate() {
    if (infoButton) infoButton->activate();
}

void InfoButton::deactivate() {
    if (infoButton) infoButton->deactivate();
}

std::pair<double, double> InfoButton::getInfoButtonPosition() const {
    return infoButton ? std::make_pair(infoButton->x, infoButton->y) : std::make_pair(0.0, 0.0);
}

// A coordinate that is not given keeps its present value.
void InfoButton::setInfoButtonPosition(std::optional<double> px, std::optional<double> py) {
    if (!infoButton) return;
    if (px) infoButton->x = *px;
    if (py) infoButton->y = *py;
}

}  // namespace game::view::element::screenInfo
