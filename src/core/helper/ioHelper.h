#pragma once
// helper.io: whole files from the resource, documents or caches directory.
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Files.h"

namespace core::helper::ioHelper {

// The file's contents, or none; a file that cannot be read sends the error report
// "error reading campaign: <reason>" with the full path as its content.
std::optional<std::string> readFile(const platform::Files& files, std::string_view path,
                                    platform::Directory directory = platform::Directory::Resource);
// The same on the current engine's files.
std::optional<std::string> readFile(std::string_view path, platform::Directory directory = platform::Directory::Resource);

}  // namespace core::helper::ioHelper
