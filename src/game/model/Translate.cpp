/*
 * Looks texts up in the running application's localisation and still returns a readable text when
 * there is none.
 */
#include "game/model/Translate.h"

#include "game/Application.h"
#include "loca/Loca.h"

namespace game::model {

std::string translate(const std::string& category, const std::string& key, const nlohmann::json& params,
                      const std::optional<std::string>& fallbackText) {
    // The cast gives null when no application exists or it is of another type.
    auto app = std::dynamic_pointer_cast<game::Application>(core::gameApplication());
    if (app && app->loca) return app->loca->get(category, key, params, fallbackText);
    if (fallbackText) return *fallbackText;
    return "*" + key + "*";
}

std::string translateCode(const std::string& category, const std::string& code, const std::string& generalKey,
                          const std::string& lastResort) {
    // Resolved first because it serves as the fallback for the code's own lookup; an empty code
    // skips that lookup.
    const std::string general = translate(category, generalKey, nullptr, lastResort);
    return code.empty() ? general : translate(category, code, nullptr, general);
}

}  // namespace game::model
