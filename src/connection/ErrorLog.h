#pragma once
// How the error reporter sends: "Error.log" over connection.game or connection.lobby, without
// callbacks (the answer is not used; a failed transport is ignored).
#include <nlohmann/json.hpp>

namespace connection {

void sendErrorLog(bool overGameConnection, const nlohmann::json& params);

}  // namespace connection
