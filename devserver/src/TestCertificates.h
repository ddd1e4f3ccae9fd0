#pragma once
// A throw-away certificate authority and a server certificate signed by it, made on demand into a
// directory (nothing of it is kept in the repository). For the TLS tests and the local TLS socket.
#include <filesystem>
#include <string>
#include <vector>

namespace devserver {

struct TestCertificates {
    std::filesystem::path caFile;    // the CA certificate (PEM): what the client trusts
    std::filesystem::path certFile;  // the server certificate (PEM)
    std::filesystem::path keyFile;   // the server key (PEM)
};

// Names are DNS names or IP addresses for the certificate's subject alternative names.
// Throws std::runtime_error when OpenSSL fails or the files cannot be written.
TestCertificates makeTestCertificates(const std::filesystem::path& directory,
                                      const std::vector<std::string>& names = {"localhost", "127.0.0.1"});

}  // namespace devserver
