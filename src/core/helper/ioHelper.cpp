/*
 * Reads whole files through platform::Files and turns a failed read into an error report and an
 * empty result. The overload without a Files argument uses the current engine's files.
 */
#include "core/helper/ioHelper.h"

#include "core/ProgrammingError.h"
#include "core/helper/errorReport.h"
#include "platform/engine/Engine.h"

namespace core::helper::ioHelper {

std::optional<std::string> readFile(const platform::Files& files, std::string_view path, platform::Directory directory) {
    std::string error;
    auto text = files.readText(path, directory, &error);
    if (text) return text;
    // pathFor can give nothing; the directory joined with the path then still tells where the file
    // was expected.
    auto full = files.pathFor(path, directory);
    errorReport::logError("error reading campaign: " + error,
                          full ? full->string() : (files.directory(directory) / std::string(path)).string());
    return std::nullopt;
}

std::optional<std::string> readFile(std::string_view path, platform::Directory directory) {
    // A missing engine throws, unlike an unreadable file, which gives none.
    if (!platform::Engine::exists()) throw ProgrammingError("helper.io: no engine");
    return readFile(platform::Engine::current().files(), path, directory);
}

}  // namespace core::helper::ioHelper
