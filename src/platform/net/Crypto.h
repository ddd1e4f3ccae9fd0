#pragma once
// Digests and encodings from OpenSSL's libcrypto.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// MD5 digest of `data` as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view data);

// Standard Base64 with padding, no line breaks.
std::string base64Encode(std::string_view data);
// Decodes standard Base64 (padding required, whitespace not allowed); nullopt when malformed.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace platform
