/*
 * Hashes text with OpenSSL, and builds each id from the caller's data and the runtime clock,
 * keeping the latest one for get().
 */
#include "core/helper/UniqueId.h"

#include <openssl/evp.h>

#include <memory>

#include "core/ProgrammingError.h"
#include "platform/runtime/Runtime.h"

namespace core::helper {

std::string md5Hex(std::string_view data) {
    // The deleter frees the context on the throwing path too.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), data.data(), data.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
        throw ProgrammingError("md5Hex: digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        // High half first: byte 0x4F becomes "4f".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

const std::string& UniqueId::next(std::string_view data) {
    std::string text(data);
    text += std::to_string(platform::Runtime::current().epochSeconds());
    // Callers get a reference to last_, so the next call changes the text they see.
    last_ = md5Hex(text);
    return last_;
}

}  // namespace core::helper
