#pragma once
// A package of premium currency: its price (the server's text until the store's localised price
// arrives), the amount it gives and the store product it is sold as.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Model.h"

#include "core/Observable.h"

namespace game::model::shop {

class Premium : public core::application::Model {
public:
    // A package record {id, price, amount, premiumId}.
    explicit Premium(const nlohmann::json& record);

    std::optional<double> id;
    core::Observable<std::string> price{""};
    std::optional<double> amount;
    std::string premiumIdentifier;
};

}  // namespace game::model::shop
