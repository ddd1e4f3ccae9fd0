/*
 * Passes each report to the installed reporter, or prints it as one line of debug output when
 * there is none. The three log functions differ only in level and all end in send, which looks up
 * one process-wide reporter on each call, so a change applies from the next report.
 */
#include "core/helper/errorReport.h"

#include "core/helper/debugHelper.h"

namespace core::helper::errorReport {
namespace {

Reporter& reporterRef() {
    static Reporter r;
    return r;
}

void send(Level level, const std::string& title, const nlohmann::json& content) {
    if (auto& r = reporterRef()) {
        r(level, title, content);
        return;
    }
    // Indexed by the value of Level, so the order has to match the enum.
    static constexpr const char* names[] = {"error", "warning", "info"};
    // Redacted before the cut, while the content is still whole JSON.
    std::string text = debugHelper::redact(content).dump();
    if (text.size() > debugHelper::MAX_PRINT_TEXT) text = text.substr(0, debugHelper::MAX_PRINT_TEXT) + "...";
    debugHelper::print("[" + std::string(names[static_cast<int>(level)]) + "] " + title + ", " + text);
}

}  // namespace

void setReporter(Reporter reporter) { reporterRef() = std::move(reporter); }
void resetReporter() { reporterRef() = nullptr; }

void logError(const std::string& title, const nlohmann::json& content) { send(Level::Error, title, content); }
void logWarning(const std::string& title, const nlohmann::json& content) { send(Level::Warning, title, content); }
void logInfo(const std::string& title, const nlohmann::json& content) { send(Level::Info, title, content); }

}  // namespace core::helper::errorReport
