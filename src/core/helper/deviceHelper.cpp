/*
 * Answers questions about the device from a DeviceFacts value, so the rules can be applied to any
 * facts without an engine. The overloads without arguments take fresh facts from the running
 * engine through current() and throw when there is none. The simulator mostly gets fixed answers
 * that do not depend on the host machine.
 */
#include "core/helper/deviceHelper.h"

#include <algorithm>
#include <cctype>

#include "core/ProgrammingError.h"
#include "platform/engine/Engine.h"

namespace core::helper::deviceHelper {
namespace {

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for negative char values.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool simulator(const DeviceFacts& f) { return f.environment == "simulator"; }
bool onWindows(const DeviceFacts& f) {
    const std::string p = lower(f.platformName);
    return p == "win32" || p == "windows";
}

DeviceFacts current() {
    if (!platform::Engine::exists()) throw ProgrammingError("helper.device: no engine");
    return factsOf(platform::Engine::current().device());
}

}  // namespace

DeviceFacts factsOf(const platform::Device& device) {
    return {device.environment(), device.platformName(), device.model(), device.architecture(),
            device.locale(),      device.country(),      device.physicalDisplaySize()};
}

std::string getLocale(const DeviceFacts& f) {
    if (simulator(f) || onWindows(f)) return "us";
    // "de_DE" gives "de"; a shorter or empty locale comes back whole.
    return f.locale.substr(0, 2);
}

std::optional<std::string> getPlatform(const DeviceFacts& f) {
    const std::string p = lower(f.platformName);
    // The simulator is tested first, so it counts as iOS whatever platform name it reports.
    if (simulator(f) || p == "ios" || p == "iphone os") return "iOS";
    if (p == "android") return "android";
    if (p == "win32" || p == "windows") return "Windows";
    if (p == "macos" || p == "osx") return "OSX";
    return std::nullopt;
}

std::string getDeviceName(const DeviceFacts& f) { return simulator(f) ? "iPad" : f.model; }

std::string getDeviceNameExtended(const DeviceFacts& f) {
    // This includes the simulator, which therefore gives its architecture here and not "iPad".
    if (getPlatform(f) == "iOS") return f.architecture;
    return getDeviceName(f);
}

std::string getDeviceType(const DeviceFacts& f) {
    // Other environments are returned by name, so the simulator's type is "simulator" and
    // isTablet() is false there.
    if (f.environment != "device") return f.environment;
    const std::string p = lower(f.platformName);
    if (p == "ios" || p == "iphone os") return f.model == "iPad" ? "tablet" : "phone";
    if (p == "android") {
        // One side of 6 inches is enough: 3 by 6.1 is a tablet. An unknown size counts as a phone.
        if (f.display && (f.display->widthInches >= 6 || f.display->heightInches >= 6)) return "tablet";
        return "phone";
    }
    return "device";
}

std::string getCountry(const DeviceFacts& f) { return simulator(f) ? "de" : lower(f.country); }
bool isTablet(const DeviceFacts& f) { return getDeviceType(f) == "tablet"; }
bool isSimulator(const DeviceFacts& f) { return simulator(f); }

std::string getLocale() { return getLocale(current()); }
std::optional<std::string> getPlatform() { return getPlatform(current()); }
std::string getDeviceName() { return getDeviceName(current()); }
std::string getDeviceNameExtended() { return getDeviceNameExtended(current()); }
std::string getDeviceType() { return getDeviceType(current()); }
std::string getCountry() { return getCountry(current()); }
bool isTablet() { return isTablet(current()); }
bool isSimulator() { return isSimulator(current()); }

}  // namespace core::helper::deviceHelper
