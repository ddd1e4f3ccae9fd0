#pragma once
// Writing small sound files for audio tests: a mono 16-bit PCM WAV with a sine tone. SDL_mixer
// tells formats by their content, so the file may carry any name (".mp3" included).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/system/Files.h"

namespace testsupport {

inline bool writeWav(const std::filesystem::path& path, double ms, int rate = 22050) {
    const std::uint32_t frames = static_cast<std::uint32_t>(rate * ms / 1000);
    std::string d;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) d.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { d.push_back(static_cast<char>(v)); d.push_back(static_cast<char>(v >> 8)); };
    d += "RIFF";
    u32(36 + frames * 2);
    d += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    d += "data";
    u32(frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return static_cast<bool>(platform::Files::writeFileAtomic(path, d));
}

}  // namespace testsupport
