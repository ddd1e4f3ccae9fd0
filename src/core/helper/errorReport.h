#pragma once
// Where the helpers send their error and warning reports. The error handler installs itself here
// when it is made; until then (and in tests that install nothing) a report is written to the debug
// output only.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace core::helper::errorReport {

enum class Level { Error, Warning, Info };

using Reporter = std::function<void(Level level, const std::string& title, const nlohmann::json& content)>;

void setReporter(Reporter reporter);
void resetReporter();

void logError(const std::string& title, const nlohmann::json& content = nullptr);
void logWarning(const std::string& title, const nlohmann::json& content = nullptr);
void logInfo(const std::string& title, const nlohmann::json& content = nullptr);

}  // namespace core::helper::errorReport
