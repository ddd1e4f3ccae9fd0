/*
 * Checks the hex MD5 digest and the Base64 encoder and decoder against fixed pairs of input and
 * output, zero bytes included.
 */
#include <gtest/gtest.h>

#include "platform/net/Crypto.h"

namespace {

TEST(Crypto, Md5KnownDigests) {
    // The explicit length in the last entry keeps what follows the zero byte; the bare literal
    // would end at "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const auto& [input, digest] : cases) EXPECT_EQ(platform::md5Hex(input), digest) << input;
}

TEST(Crypto, Base64RoundTripsAndRejectsMalformedText) {
    // Inputs of one, two and three bytes need two, one and no padding characters.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {std::string("\0\xff\x10", 3), "AP8Q"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(platform::base64Encode(plain), encoded);
        EXPECT_EQ(platform::base64Decode(encoded), plain) << encoded;
    }
    for (const char* bad : {"Zg=", "Z===", "Zm9v\n", "Zm=v", "Zm9*", "=Zm9"})
        EXPECT_FALSE(platform::base64Decode(bad)) << bad;
}

}  // namespace
