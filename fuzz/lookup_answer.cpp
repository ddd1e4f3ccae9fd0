// Fuzzes the handling of a look-up answer body: exactly one outcome, and a lobby URL is stored
// only together with the success callback; a default world kept is a whole number or a text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "connection/LookUpServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    GameConfig config;
    connection::LookUpServer lookUp(config);
    int calls = 0;
    std::optional<std::string> url;
    const auto options = lookUp.answerOptions(
        [&](const std::string& u) {
            ++calls;
            url = u;
        },
        [&](const nlohmann::json& response) {
            ++calls;
            (void)response.dump();
        },
        [&] { ++calls; });
    connection::JsonRpc::handleAnswer(false, body, options);
    if (calls != 1) std::abort();
    if (config.lobbyUrl != url) std::abort();
    if (config.defaultRound && !config.defaultRound->is_number_integer() &&
        !(config.defaultRound->is_string() && !config.defaultRound->get<std::string>().empty()))
        std::abort();
    return 0;
}
