/*
 * Reads a package of premium currency from its record, accepting the price and the product id as
 * text or as a number.
 */
#include "game/model/shop/Premium.h"

#include "core/helper/stringHelper.h"
#include "game/model/Number.h"
#include "game/model/Reader.h"

namespace game::model::shop {

namespace {
// Text, or a number written as text.
std::string text(const Reader& record, const char* key) {
    // A string is left to the text reader even if it reads as a number, so that a price such as
    // "4.90" is not reformatted.
    if (auto n = toNumber(record[key].json()); n && !record[key].json().is_string())
        return core::helper::stringHelper::numberToText(*n);
    return record.text(key);
}
}  // namespace

Premium::Premium(const nlohmann::json& record) {
    const Reader read(record, "premium");
    id = read.number("id");
    price.set(text(read, "price"));
    amount = read.number("amount");
    premiumIdentifier = text(read, "premiumId");
}

}  // namespace game::model::shop
