/*
 * Turns the server's account JSON into the model's characters and link state. Entries that are not
 * records are skipped, and initCharacters adds to the characters already held without clearing
 * them.
 */
#include "lobby/model/Account.h"

#include <cmath>

#include "core/data/Number.h"
#include "core/data/Reader.h"

namespace lobby::model {

std::string account::Character::text(const nlohmann::json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>();
    if (value.is_number_integer()) return value.dump();
    if (value.is_number()) {
        const double d = *core::data::toNumber(value);
        // 696.0 gives "696", while 1.5 keeps its JSON form. Below 1e15 a double holds whole
        // numbers exactly and the cast cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        return value.dump();
    }
    return "";
}

void Account::initLinking(const nlohmann::json& accountLinks) {
    const core::data::Reader links(accountLinks, "accountLinks");
    const auto& email = links.record("email");
    // Anything but a record becomes false, and isSaved relies on that difference in type.
    linking = {{"email", links["email"].isRecord() ? email : nlohmann::json(false)}};
}

void Account::initCharacters(const nlohmann::json& list) {
    if (!list.is_array()) return;
    const core::data::Reader characters(list, "characters");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto entry = characters.at(i);
        if (!entry.isRecord()) continue;
        // Passes a number or string on unchanged and turns anything else into null; the character
        // is added even then.
        auto scalar = [&](const char* key) {
            const auto& v = entry[key].json();
            return v.is_number() || v.is_string() ? v : nlohmann::json();
        };
        addCharacter(scalar("characterId"), entry.text("characterName"), entry.text("shard"), scalar("world"));
    }
}

account::CharacterPtr Account::addCharacter(nlohmann::json id, std::string name, std::string shard, nlohmann::json round) {
    auto c = std::make_shared<account::Character>(account::Character{std::move(id), std::move(name), std::move(shard), std::move(round)});
    characters.insert(c);
    return c;
}

// JSON comparison respects types: 5 equals 5.0 but not "5", so look an id up in the kind the
// server sent.
account::CharacterPtr Account::getCharacter(const nlohmann::json& id) const {
    for (const auto& [index, c] : characters.get())
        if (c && c->id == id) return c;
    return nullptr;
}

bool Account::isSaved() const {
    const auto it = linking.find("email");
    return it != linking.end() && it->is_object();
}

}  // namespace lobby::model
