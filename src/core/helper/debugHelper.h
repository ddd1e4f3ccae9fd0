#pragma once
// The one logger of the client (helper.debug). Output is written only outside the "live"
// environment; secrets are redacted before anything is formatted.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class DisplayObject;
class Group;
class Rect;
}  // namespace platform

namespace core::helper::debugHelper {

// The build environment ("live", "dev", "external"); set once by the program at start-up.
// Until it is set the environment is "live", so nothing is written by accident.
void setEnvironment(std::string environment);
const std::string& getEnvironment();
bool isLive();

// Where written lines go (default: standard error). Each call receives one line without "\n".
using Sink = std::function<void(const std::string& line)>;
void setSink(Sink sink);
void resetSink();

// Writes the text as one line, outside "live" only.
void print(std::string_view text);
inline void print(const std::string& text) { print(std::string_view(text)); }
inline void print(const char* text) { print(std::string_view(text ? text : "")); }
// Writes only when the value is a text; any other value prints nothing, in every environment.
void print(const nlohmann::json& object);

// Bounds of a dump: levels shown (deeper records and lists show as "table { ... }"), lines
// written (then "..."), and characters of one text or key.
inline constexpr std::size_t MAX_PRINT_DEPTH = 16;
inline constexpr std::size_t MAX_PRINT_LINES = 2000;
inline constexpr std::size_t MAX_PRINT_TEXT = 2000;
// Levels that redact() copies; deeper records and lists become the text "table".
inline constexpr std::size_t MAX_REDACT_DEPTH = 32;

// Outside "live", writes a nested dump of the (redacted) value; nothing in "live".
void printTable(const nlohmann::json& t);
// The dump that printTable writes, one line per element (no redaction, no environment check).
// Records and lists are labelled "table", never by their address.
std::vector<std::string> formatTable(const nlohmann::json& t);

// True for the keys whose values are secrets, in any case: "session", any key ending in
// "SessionHash", "password", "pass", "token", "pushToken", "receipt", "Payload" and "premiumData".
bool isSecretKey(std::string_view key);
// A copy of the value with every secret replaced by "***", down to MAX_REDACT_DEPTH levels.
nlohmann::json redact(const nlohmann::json& value);

inline constexpr const char* REDACTED = "***";

// A developer aid: an outline (stroke 3, no fill, colour as "RRGGBB" or "RRGGBBAA") at the object's
// position with its on-screen size and its anchor, inserted into `parent` when given.
std::shared_ptr<platform::Rect> showDisplayRectangle(const std::shared_ptr<platform::DisplayObject>& displayObject,
                                                     const std::shared_ptr<platform::Group>& parent = nullptr,
                                                     const std::string& color = "FF0000");

}  // namespace core::helper::debugHelper
