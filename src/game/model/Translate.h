#pragma once
// The game's translations as models and views read them: the text of a category and key from the
// game application's localisation; without one, the fallback text, else the key between asterisks.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::model {

std::string translate(const std::string& category, const std::string& key, const nlohmann::json& params = nullptr,
                      const std::optional<std::string>& fallbackText = std::nullopt);

// The text of a server's error code: the code's own text in the category when the table has one,
// else the category's general text (`generalKey`), else `lastResort`. A code is never shown as a key.
std::string translateCode(const std::string& category, const std::string& code, const std::string& generalKey,
                          const std::string& lastResort);

}  // namespace game::model
