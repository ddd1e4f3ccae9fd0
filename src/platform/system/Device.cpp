/*
 * Answers questions about the host from the given settings, the environment, uname and SDL, and
 * passes small requests on to the desktop. The locale is settled once in the constructor, while
 * the device identifier is worked out on first request and then cached. Opened URLs may start
 * child processes, whose pids are kept until a later sweep collects them. SDL is only consulted
 * once its video subsystem runs, so the display size can be unknown early and known later.
 */
#include "platform/system/Device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <random>
#include <utility>

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include "platform/runtime/Runtime.h"
#include "platform/system/Files.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* DEVICE_ID_FILE = "deviceIdentifier";
constexpr std::size_t DEVICE_ID_LENGTH = 32;

// Accepts exactly 32 lowercase hex digits, the form newDeviceId() produces; a stored id in
// uppercase or of another length is rejected and so gets replaced.
bool isDeviceId(const std::string& s) {
    return s.size() == DEVICE_ID_LENGTH &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

std::string newDeviceId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    while (id.size() < DEVICE_ID_LENGTH) {
        unsigned v = rd();
        // One 32-bit draw gives eight digits, lowest four bits first, so 0x1F becomes "f1000000"
        // and four draws fill the id. The second length test keeps the result exact if
        // DEVICE_ID_LENGTH stops being a multiple of eight.
        for (int i = 0; i < 8 && id.size() < DEVICE_ID_LENGTH; ++i, v >>= 4) id.push_back(hex[v & 0xF]);
    }
    return id;
}

// The first variable that is set and not empty wins, so LC_ALL overrides LANG. An empty result
// makes parseLocale() fall back to "en".
std::string envLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return {};
}

}  // namespace

Device::Device(DeviceSettings settings) : settings_(std::move(settings)) {
    std::string raw = settings_.locale.empty() ? envLocale() : settings_.locale;
    parseLocale(raw, language_, country_);
    locale_ = country_.empty() ? language_ : language_ + "_" + country_;
}

Device::~Device() { reapChildren(); }

void Device::parseLocale(const std::string& name, std::string& language, std::string& country) {
    // Encoding and modifier are cut first: "de_DE.UTF-8@euro" becomes "de_DE", then "de" and "DE".
    // "C.UTF-8" becomes "C" and therefore gives "en" without a country.
    std::string base = name.substr(0, name.find_first_of(".@"));
    language.clear();
    country.clear();
    if (base.empty() || base == "C" || base == "POSIX") {
        language = "en";
        return;
    }
    auto sep = base.find_first_of("_-");
    language = base.substr(0, sep);
    if (sep != std::string::npos) country = base.substr(sep + 1);
    for (auto& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (language.empty()) language = "en";
}

std::string Device::architecture() const {
    utsname u{};
    if (::uname(&u) != 0) return "unknown";
    return u.machine;
}

std::optional<PhysicalDisplaySize> Device::physicalDisplaySize() const {
    // Both dimensions must be set for the override to apply; a single one is ignored and SDL is
    // asked instead.
    if (settings_.displayWidthInches && settings_.displayHeightInches)
        return PhysicalDisplaySize{*settings_.displayWidthInches, *settings_.displayHeightInches};
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
    SDL_DisplayMode mode{};
    float hdpi = 0, vdpi = 0;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || SDL_GetDisplayDPI(0, nullptr, &hdpi, &vdpi) != 0) return std::nullopt;
    if (hdpi <= 0 || vdpi <= 0) return std::nullopt;
    // Pixels divided by dots per inch: 1920 pixels at 96 dpi give 20 inches. The check above keeps
    // a zero dpi out of the division.
    return PhysicalDisplaySize{mode.w / hdpi, mode.h / vdpi};
}

const std::string& Device::deviceIdentifier() {
    if (!deviceIdentifier_.empty()) return deviceIdentifier_;
    if (!settings_.dataRoot.empty()) {
        auto path = settings_.dataRoot / DEVICE_ID_FILE;
        if (auto text = Files::readFile(path)) {
            // Only the first line counts, which drops the newline written below. A malformed id
            // falls through and is overwritten with a new one.
            std::string id = text->substr(0, text->find_first_of("\r\n"));
            if (isDeviceId(id)) return deviceIdentifier_ = id;
        }
        deviceIdentifier_ = newDeviceId();
        // When the data root cannot be written the id holds for this run only.
        Files::writeFileAtomic(path, deviceIdentifier_ + "\n");
        return deviceIdentifier_;
    }
    // Without a data root nothing is stored, so the id lasts only as long as this object.
    return deviceIdentifier_ = newDeviceId();
}

bool Device::isOpenableUrl(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool http = scheme == "http" || scheme == "https";
    if (!http && scheme != "mailto") return false;
    // For http and https the colon must begin "://", whereas mailto needs only the colon.
    if (http && url.compare(colon, 3, "://") != 0) return false;
    if (url.size() == colon + (http ? 3 : 1)) return false;
    // No control characters or blanks: the opener gets exactly what was asked for.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

bool Device::openUrl(const std::string& url) {
    // Collects openers that finished since the last call, so they do not pile up as zombies while
    // the program runs.
    reapChildren();
    if (!isOpenableUrl(url)) return false;
    openedUrls_.push_back(url);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    if (settings_.launchUrls && hasDisplay) {
        std::string prog = "xdg-open";
        // The argument vector points into prog and url, so both must outlive the spawn call. No
        // shell is involved, so characters such as & in the URL are not interpreted.
        std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        if (::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) == 0) children_.push_back(pid);
    }
    // The result reflects the URL check alone; it is also true when nothing was launched.
    return true;
}

void Device::reapChildren() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // WNOHANG keeps this from blocking the caller: 0 means the child still runs, and its pid
        // stays listed for the next sweep.
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r != 0;  // done, or not ours any more
    });
}

void Device::setScreenAwake(bool awake) {
    screenAwake_ = awake;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (awake) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

void Device::requestExit() {
    // Runtime::current() is only asked for after exists() confirms there is a runtime; otherwise
    // the request does nothing.
    if (Runtime::exists()) Runtime::current().quit();
}

}  // namespace platform
