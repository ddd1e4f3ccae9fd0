#pragma once
// The error reporter (the global `errorHandler`): sends error, warning and info reports to the
// server as "Error.log", and turns the platform's unhandled errors and memory warnings into reports.
// The core sits below the connections, so the start-up hands it the way to send (see
// connection/ErrorLog.h) and the few facts of the lobby and the game it reads.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace core {

struct ErrorHandlerOptions {
    // Sends "Error.log" with these params over the game connection (true) or the lobby's (false),
    // without callbacks.
    std::function<void(bool overGameConnection, const nlohmann::json& params)> send;
    // Whether the lobby's account model reports a logged-in character.
    std::function<bool()> isCharacterLoggedIn;
    // The id of the game's character model (0 when it has none).
    std::function<std::int64_t()> characterId;
    std::string os = "linux";
    std::string deviceType = "desktop";
    // Memory in use: the program's, in kilobytes, and the textures', in bytes.
    std::function<double()> programMemoryKb;
    std::function<double()> textureMemoryBytes;
    // Opens the game's overlay "infoBox.InfoBox" with {title, description} (outside "live").
    std::function<void(const nlohmann::json& params)> showInfoBox;
};

class ErrorHandler {
public:
    static constexpr const char* METHOD = "Error.log";
    static constexpr const char* TRACEBACK_MARK = "   EndOfContent. Traceback: ";

    // Registers for the runtime's unhandled-error and memory-warning events and becomes the
    // receiver of the helpers' reports.
    explicit ErrorHandler(ErrorHandlerOptions options);
    ~ErrorHandler();
    ErrorHandler(const ErrorHandler&) = delete;
    ErrorHandler& operator=(const ErrorHandler&) = delete;

    // `title` is any value (shown as text); `content` any value or table (null: "nil").
    void logError(const nlohmann::json& title, const nlohmann::json& content = nullptr);
    void logWarning(const nlohmann::json& title, const nlohmann::json& content = nullptr);
    void logInfo(const nlohmann::json& title, const nlohmann::json& content = nullptr);

    // The params of one report. Secrets in the content are replaced by "***".
    nlohmann::json buildReport(const std::string& level, const nlohmann::json& title, const nlohmann::json& content,
                               const std::string& traceback) const;
    static std::string memoryWarningText(const std::string& eventName, double programKb, double textureBytes);
    // Resident memory of this process in kilobytes (0 when unknown).
    static double residentMemoryKb();

private:
    void log(const std::string& level, const nlohmann::json& title, const nlohmann::json& content);
    void onMemoryWarning(const std::string& eventName);

    ErrorHandlerOptions options_;
    std::uint64_t errorListener_ = 0, memoryListener_ = 0;
    void* runtime_ = nullptr;
};

}  // namespace core
