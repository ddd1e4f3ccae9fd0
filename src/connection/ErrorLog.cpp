/*
 * Wraps the report's params in call options and sends them with the chosen connection's current
 * session.
 */
#include "connection/ErrorLog.h"

#include "connection/Connection.h"

namespace connection {

void sendErrorLog(bool overGameConnection, const nlohmann::json& params) {
    CallOptions options;
    options.params = params;
    (overGameConnection ? game() : lobby()).call("Error.log", std::move(options));
}

}  // namespace connection
