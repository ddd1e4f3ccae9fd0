#pragma once
// The translation table of one application: loaded from the caches directory at construction,
// brought up to date with "Loca.get" by init(), and read with get().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace connection {
class Connection;
}

namespace loca {

struct LocaOptions {
    std::filesystem::path cacheDirectory;  // where the translation cache files live
    std::string locale;                    // the device's locale identifier ("de_DE")
    bool simulator = false;                // the simulator (and Windows) use the fallback language
};

class Loca {
public:
    static constexpr const char* FALLBACK_LANGUAGE = "us";

    // `application` names the cache files; `server` is the application's connection.
    Loca(std::string application, connection::Connection& server, LocaOptions options);
    // The localisation of an application on the current engine (its caches directory and the
    // device's locale); null when there is no engine.
    static std::shared_ptr<Loca> forCurrentEngine(std::string application, connection::Connection& server);
    // Initialises `loca` when there is one, otherwise calls back at once.
    static void initOrSkip(const std::shared_ptr<Loca>& loca, std::function<void()> callback);

    // Synchronises with the server, then calls callback() exactly once (also when the server
    // cannot be reached: the cached table, or the fallback texts, stay in use).
    void init(std::function<void()> callback);

    // The text of the category and key with "#name" placeholders replaced by the params' values;
    // without a translation the fallback text, without that "*" key "*".
    std::string get(const std::string& category, const std::string& key, const nlohmann::json& params = nullptr,
                    const std::optional<std::string>& fallbackText = std::nullopt) const;
    std::string get(const std::string& category, std::int64_t key, const nlohmann::json& params = nullptr,
                    const std::optional<std::string>& fallbackText = std::nullopt) const {
        return get(category, std::to_string(key), params, fallbackText);
    }

    // The language determined at construction (not the fallback used after a refusal).
    const std::string& getLanguage() const { return language_; }
    const nlohmann::json& table() const { return table_; }
    const std::string& checksum() const { return checksum_; }

    // Two lower-case letters from the start of the locale identifier; anything else, and the
    // simulator, gives the fallback language.
    static std::string languageFromLocale(const std::string& locale, bool simulator);
    // Applies one difference record (added, changed, deleted) to the table.
    static void mergeDiff(nlohmann::json& table, const nlohmann::json& diff);
    // Replaces each "#name" by the value of the longest parameter name that matches there.
    static std::string fillPlaceholders(const std::string& text, const nlohmann::json& params);
    // Counts the words of a table (blanks plus one per non-empty text).
    static std::int64_t countWords(const nlohmann::json& table);

private:
    bool readFiles(const std::string& language);
    void writeFiles(const std::string& language) const;
    void loadTranslation(const std::string& language, std::function<void(bool ok)> done);
    // Takes a successful answer of "Loca.get" for `language` into the table and the cache.
    void applyAnswer(const std::string& language, const nlohmann::json& result);
    std::filesystem::path tableFile(const std::string& language) const;
    std::filesystem::path checksumFile(const std::string& language) const;

    std::string application_;
    connection::Connection* server_;
    LocaOptions options_;
    nlohmann::json table_ = nlohmann::json::object();
    std::string checksum_;
    std::string language_;
};

}  // namespace loca
