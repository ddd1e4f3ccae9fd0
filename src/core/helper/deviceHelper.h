#pragma once
// helper.device: platform facts as the client names them (the account requests and error reports
// send some of them). The operations without a device argument ask the current engine's device.
#include <optional>
#include <string>

#include "platform/system/Device.h"

namespace core::helper::deviceHelper {

// What the operations read from the device.
struct DeviceFacts {
    std::string environment;   // "simulator" or "device"
    std::string platformName;  // "ios", "android", "win32", "macos", "linux", ...
    std::string model;
    std::string architecture;
    std::string locale;   // "de_DE"
    std::string country;  // "DE"
    std::optional<platform::PhysicalDisplaySize> display;
};
DeviceFacts factsOf(const platform::Device& device);

std::string getLocale(const DeviceFacts& facts);
std::optional<std::string> getPlatform(const DeviceFacts& facts);
std::string getDeviceName(const DeviceFacts& facts);
std::string getDeviceNameExtended(const DeviceFacts& facts);
std::string getDeviceType(const DeviceFacts& facts);
std::string getCountry(const DeviceFacts& facts);
bool isTablet(const DeviceFacts& facts);
bool isSimulator(const DeviceFacts& facts);

std::string getLocale();
std::optional<std::string> getPlatform();
std::string getDeviceName();
std::string getDeviceNameExtended();
std::string getDeviceType();
std::string getCountry();
bool isTablet();
bool isSimulator();

}  // namespace core::helper::deviceHelper
