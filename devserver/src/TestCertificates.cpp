/*
 * Builds a self-signed authority and a server certificate signed by it with OpenSSL, then writes
 * both certificates and the server key as PEM files. Each certificate goes through the same order:
 * key, basic fields, extensions, signature. The authority's key is never written, so no further
 * certificate can be issued from it later. Failed checks throw, and the smart pointers release the
 * keys and certificates on the way out.
 */
#include "TestCertificates.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace devserver {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key makeKey() {
    Key key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key generation");
    return key;
}

// The context names issuer and subject because values such as "hash" and "keyid" are computed from
// those certificates. X509_add_ext stores a copy, at the end for -1, so the extension is freed
// here.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer makes the certificate name itself as issuer, as the authority needs. The result is
// unsigned: extensions have to be added before sign(), since the signature covers them.
Cert makeCert(EVP_PKEY* key, const std::string& commonName, long serial, X509* issuer) {
    Cert cert(X509_new(), &X509_free);
    check(cert != nullptr, "certificate");
    // Versions count from zero, so 2 means X.509 v3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, which tolerates a clock slightly behind, until seven days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    return cert;
}

void sign(X509* cert, EVP_PKEY* key) { check(X509_sign(cert, key, EVP_sha256()) > 0, "signing"); }

// The file is closed before the result is checked, so a failed write does not leak the handle.
template <class F>
void writePem(const std::filesystem::path& path, F&& write) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr, "cannot write a certificate file");
    const bool ok = write(f);
    std::fclose(f);
    check(ok, "PEM output");
}

bool isAddress(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

TestCertificates makeTestCertificates(const std::filesystem::path& directory, const std::vector<std::string>& names) {
    std::filesystem::create_directories(directory);
    Key caKey = makeKey();
    Cert ca = makeCert(caKey.get(), "Devserver Test CA", 1, nullptr);
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // Must be set before the server certificate is built, whose "keyid" extension copies this
    // identifier from its issuer.
    addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    sign(ca.get(), caKey.get());

    Key serverKey = makeKey();
    Cert server = makeCert(serverKey.get(), names.empty() ? "server" : names.front(), 2, ca.get());
    std::string alt;
    for (const auto& n : names) alt += (alt.empty() ? "" : ",") + std::string(isAddress(n) ? "IP:" : "DNS:") + n;
    addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    if (!alt.empty()) addExtension(server.get(), ca.get(), NID_subject_alt_name, alt);
    addExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid");
    sign(server.get(), caKey.get());

    TestCertificates out{directory / "ca.pem", directory / "server.pem", directory / "server-key.pem"};
    writePem(out.caFile, [&](std::FILE* f) { return PEM_write_X509(f, ca.get()) == 1; });
    writePem(out.certFile, [&](std::FILE* f) { return PEM_write_X509(f, server.get()) == 1; });
    writePem(out.keyFile, [&](std::FILE* f) {
        return PEM_write_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    });
    // Leaves the private key readable and writable by its owner only.
    std::filesystem::permissions(out.keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return out;
}

}  // namespace devserver
