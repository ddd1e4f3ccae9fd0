#include "game/model/shop/Premium.h"

#include "core/helper/stringHelper.h"
#include "game/model/Number.h"

namespace game::model::shop {

namespace {
std::string text(const nlohmann::json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return "";
    const auto& v = record[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return core::helper::stringHelper::numberToText(v.get<double>());
    return "";
}
}  // namespace

Premium::Premium(const nlohmann::json& record) {
    id = numberField(record, "id");
    price.set(text(record, "price"));
    amount = numberField(record, "amount");
    premiumIdentifier = text(record, "premiumId");
}

}  // namespace game::model::shop
