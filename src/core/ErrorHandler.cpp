/*
 * Collects unhandled errors, memory warnings and the reports of the errorReport helper, and turns
 * each into one JSON report. All of them end in log, which redacts the content, prints the message
 * and passes the report to the send callback. The constructor registers two runtime listeners and
 * the reporter, all capturing this object, and the destructor takes them back. The callbacks in
 * the options may be left unset; each use checks for that first.
 */
#include "core/ErrorHandler.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "core/helper/debugHelper.h"
#include "core/helper/errorReport.h"
#include "gameconfig.h"
#include "platform/runtime/Runtime.h"

namespace core {

namespace debug = helper::debugHelper;

namespace {

// Null gives "nil" and a string its bare text without JSON quotes; objects and arrays are redacted
// and written one line per entry, and other values use their JSON form, so 5 gives "5".
std::string valueText(const nlohmann::json& v) {
    if (v.is_null()) return "nil";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_structured()) {
        std::string out;
        for (const auto& line : debug::formatTable(debug::redact(v))) out += (out.empty() ? "" : "\n") + line;
        return out;
    }
    return v.dump();
}

}  // namespace

ErrorHandler::ErrorHandler(ErrorHandlerOptions options) : options_(std::move(options)) {
    auto& rt = platform::Runtime::current();
    // Remembered so that the destructor can tell whether the current runtime is still the one that
    // holds the listeners.
    runtime_ = &rt;
    errorListener_ = rt.events().addEventListener(platform::event::UNHANDLED_ERROR, [this](const platform::Event& e) {
        logError(e.data.value("errorMessage", nlohmann::json("")), e.data.value("stackTrace", nlohmann::json("")));
        return false;  // the platform's own handling goes on
    });
    memoryListener_ = rt.events().addEventListener(platform::event::MEMORY_WARNING, [this](const platform::Event& e) {
        onMemoryWarning(e.name);
        return false;
    });
    helper::errorReport::setReporter(
        [this](helper::errorReport::Level level, const std::string& title, const nlohmann::json& content) {
            // Indexed by the number of the level, so the order here must follow the order of the
            // Level enum.
            static constexpr const char* names[] = {"error", "warning", "info"};
            log(names[static_cast<int>(level)], title, content);
        });
}

ErrorHandler::~ErrorHandler() {
    helper::errorReport::resetReporter();
    // The listener ids belong to the runtime of the constructor; in another runtime they could
    // name someone else's listeners, so nothing is removed there.
    if (platform::Runtime::exists() && &platform::Runtime::current() == runtime_) {
        auto& events = platform::Runtime::current().events();
        events.removeEventListener(errorListener_);
        events.removeEventListener(memoryListener_);
    }
}

void ErrorHandler::logError(const nlohmann::json& title, const nlohmann::json& content) { log("error", title, content); }
void ErrorHandler::logWarning(const nlohmann::json& title, const nlohmann::json& content) { log("warning", title, content); }
void ErrorHandler::logInfo(const nlohmann::json& title, const nlohmann::json& content) { log("info", title, content); }

nlohmann::json ErrorHandler::buildReport(const std::string& level, const nlohmann::json& title,
                                         const nlohmann::json& content, const std::string& traceback) const {
    // Without the callback, or with a negative id, the report carries character 0. A warning
    // titled "Memory" gets the message "[warning] Memory".
    const std::int64_t id = options_.characterId ? options_.characterId() : 0;
    return {
        {"characterId", id > 0 ? id : 0},
        {"message", "[" + level + "] " + valueText(title)},
        {"content", valueText(content) + TRACEBACK_MARK + traceback},
        {"environment", gameconfig().environment},
        {"os", options_.os},
        {"deviceType", options_.deviceType},
    };
}

void ErrorHandler::log(const std::string& level, const nlohmann::json& title, const nlohmann::json& content) {
    // The content is redacted before the report is built, so the printed line and the sent report
    // carry the same redacted text.
    const nlohmann::json params = buildReport(level, title, debug::redact(content), platform::Runtime::stackTrace(1));
    debug::print("ErrorHandler.log: " + params["message"].get<std::string>() + ", " + params["content"].get<std::string>());
    // Without the login callback the report is sent with overGame false.
    const bool overGame = options_.isCharacterLoggedIn && options_.isCharacterLoggedIn();
    if (options_.send) options_.send(overGame, params);
}

// Kilobytes are rounded to a whole number and texture bytes become mebibytes with three decimals:
// 2048.6 and 3145728 give "2049KB" and "3.000MB".
std::string ErrorHandler::memoryWarningText(const std::string& eventName, double programKb, double textureBytes) {
    char texture[64];
    std::snprintf(texture, sizeof texture, "%.3f", textureBytes / 1048576.0);
    return "Event.name: " + eventName + "\nSystem Memory: " + std::to_string(std::llround(programKb)) +
           "KB\nTexture Memory:" + texture + "MB";
}

double ErrorHandler::residentMemoryKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The first two fields are the total and the resident size, both in pages. 1000 resident pages
    // of 4096 bytes give 4000 KB; where the file cannot be read the result is 0.
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void ErrorHandler::onMemoryWarning(const std::string& eventName) {
    // The callback's figure takes precedence over the process's own resident size; texture memory
    // has no such fallback and counts as 0.
    const double kb = options_.programMemoryKb ? options_.programMemoryKb() : residentMemoryKb();
    const double bytes = options_.textureMemoryBytes ? options_.textureMemoryBytes() : 0;
    const std::string text = memoryWarningText(eventName, kb, bytes);
    // The warning is logged in every environment, while the box below appears only outside the
    // live one.
    logWarning("Memory", text);
    // Memory is freed as objects are released; there is no collector to run.
    if (!gameconfig().isLive() && options_.showInfoBox)
        options_.showInfoBox({{"title", "Warning: Memory usage!"}, {"description", text}});
}

}  // namespace core
