// Fuzzes the reading of the translation cache: the input up to its first line feed is the
// checksum file, the rest the table file. Whatever they hold, the table read is a table of
// categories, and looking texts up never fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "connection/Connection.h"
#include "loca/Loca.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        // Memory-backed when the machine has it: one file pair is written per input.
        const std::filesystem::path shm = "/dev/shm";
        auto d = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
                 ("orv-fuzz-loca-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    static connection::Connection server;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto lf = input.find('\n');
    const std::string checksum = lf == std::string::npos ? input : input.substr(0, lf);
    const std::string table = lf == std::string::npos ? std::string() : input.substr(lf + 1);
    std::ofstream(dir / "lobby_us.md5", std::ios::binary | std::ios::trunc) << checksum;
    std::ofstream(dir / "lobby_us.json", std::ios::binary | std::ios::trunc) << table;
    loca::Loca l("lobby", server, {dir, "en_US", true});
    if (!l.table().is_object()) std::abort();
    for (const auto& [category, keys] : l.table().items()) {
        if (keys.is_object())
            for (const auto& [key, value] : keys.items()) (void)l.get(category, key, {{"amount", 1}});
        (void)l.get(category, "missing");
    }
    (void)loca::Loca::countWords(l.table());
    return 0;
}
