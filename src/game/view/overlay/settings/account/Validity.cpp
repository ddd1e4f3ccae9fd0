/*
 * Checks account input and fetches limits, texts and the account controller from the lobby
 * application, which may be absent. Nothing is cached: the lobby is looked up again on each
 * request, so an answer follows its current state. The limits and the beta flag share one
 * configuration lookup, and without a configuration they become default limits and false. The text
 * functions need the concrete lobby type and otherwise return a substitute text.
 */
#include "game/view/overlay/settings/account/Validity.h"

#include "core/Application.h"
#include "lobby/Application.h"

namespace game::view::overlay::settings::account {
namespace {
std::shared_ptr<lobby::model::Config> lobbyConfig() {
    auto lobby = core::lobbyApplication();
    return lobby ? lobby->getModel<lobby::model::Config>("config") : nullptr;
}
lobby::model::Config::TextLength limits() {
    auto config = lobbyConfig();
    return config && config->textLength ? *config->textLength : lobby::model::Config::TextLength{};
}
}  // namespace

bool isValidEmail(const std::string& address) {
    const auto at = address.find('@');
    if (at == std::string::npos) return false;
    const auto dot = address.find('.', at);
    return dot != std::string::npos && dot >= at + 2;
}

lobby::model::Config::Range passwordLimits() { return limits().password; }

lobby::model::Config::Range playerNameLimits() { return limits().player; }

bool isClosedBeta() {
    auto config = lobbyConfig();
    return config && config->isBeta;
}

bool isValidPassword(const std::string& password, const lobby::model::Config::Range& range) {
    // A max of 0 or less means no upper limit; both bounds are inclusive.
    return password.size() >= static_cast<std::size_t>(range.min) && (range.max <= 0 || password.size() <= static_cast<std::size_t>(range.max));
}

std::string lobbyText(const std::string& category, const std::string& key, const nlohmann::json& params) {
    auto lobby = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication());
    if (!lobby) return "*" + key + "*";
    return lobby::Application::translate(category, key, params);
}

std::string lobbyCodeText(const std::string& category, const std::string& code, const std::string& generalKey,
                          const std::string& lastResort) {
    auto lobby = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication());
    if (!lobby) return lastResort;
    // Resolved first because it serves as the fallback of the code lookup below.
    const std::string general = generalKey.empty() ? lastResort : lobby->translate(category, generalKey, nullptr, lastResort);
    return code.empty() ? general : lobby->translate(category, code, nullptr, general);
}

std::shared_ptr<lobby::controller::Account> lobbyAccount() {
    auto lobby = core::lobbyApplication();
    return lobby ? lobby->getController<lobby::controller::Account>("account") : nullptr;
}

}  // namespace game::view::overlay::settings::account
