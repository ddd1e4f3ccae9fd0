#include "lobby/model/Account.h"

#include <cmath>

namespace lobby::model {

std::string account::Character::text(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.dump();
    if (value.is_number()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        return value.dump();
    }
    return "";
}

void Account::initLinking(const nlohmann::json& accountLinks) {
    const bool hasEmail = accountLinks.is_object() && accountLinks.contains("email") && accountLinks["email"].is_object();
    linking = {{"email", hasEmail ? accountLinks["email"] : nlohmann::json(false)}};
}

void Account::initCharacters(const nlohmann::json& list) {
    if (!list.is_array()) return;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        auto scalar = [&](const char* key) {
            const auto it = entry.find(key);
            return it != entry.end() && (it->is_number() || it->is_string()) ? *it : nlohmann::json();
        };
        auto str = [&](const char* key) {
            const auto it = entry.find(key);
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        addCharacter(scalar("characterId"), str("characterName"), str("shard"), scalar("world"));
    }
}

account::CharacterPtr Account::addCharacter(nlohmann::json id, std::string name, std::string shard, nlohmann::json round) {
    auto c = std::make_shared<account::Character>(account::Character{std::move(id), std::move(name), std::move(shard), std::move(round)});
    characters.insert(c);
    return c;
}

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
