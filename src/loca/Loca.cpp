/*
 * Keeps the texts of one language in a JSON table of categories, keys and texts, with a table file
 * and a checksum file per application and language. The constructor reads the cache without the
 * server. init then sends the cached checksum through loadTranslation, and applyAnswer replaces
 * the table or patches it with mergeDiff before both files are written. get reads the table and
 * passes the text through fillPlaceholders. Table and checksum have to change together, because a
 * difference fits only the table whose checksum was sent.
 */
#include "loca/Loca.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "connection/Connection.h"
#include "core/helper/debugHelper.h"
#include "core/helper/stringHelper.h"
#include "gameconfig.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/system/Files.h"

namespace loca {

std::shared_ptr<Loca> Loca::forCurrentEngine(std::string application, connection::Connection& server) {
    if (!platform::Engine::exists()) return nullptr;
    auto& engine = platform::Engine::current();
    // The simulator speaks the fallback language unless a locale was given for the run.
    const auto& device = engine.device();
    return std::make_shared<Loca>(std::move(application), server,
                                  LocaOptions{engine.files().cachesDirectory(), device.locale(),
                                              device.isSimulator() && !device.localeGiven()});
}

void Loca::initOrSkip(const std::shared_ptr<Loca>& loca, std::function<void()> callback) {
    if (loca) loca->init(std::move(callback));
    else callback();
}


namespace debug = core::helper::debugHelper;

// The connection is kept as a plain pointer and not owned, so it must outlive this object.
Loca::Loca(std::string application, connection::Connection& server, LocaOptions options)
    : application_(std::move(application)), server_(&server), options_(std::move(options)) {
    language_ = languageFromLocale(options_.locale, options_.simulator);
    // language_ keeps the device's language even when the fallback cache is read. If neither cache
    // can be used, the table stays an empty object and get falls back for each text.
    if (!readFiles(language_)) readFiles(FALLBACK_LANGUAGE);
}

// "de_DE" and "de" give "de"; "DE", "d" and "deu" give the fallback language.
std::string Loca::languageFromLocale(const std::string& locale, bool simulator) {
    if (simulator || locale.size() < 2) return FALLBACK_LANGUAGE;
    const std::string code = locale.substr(0, 2);
    for (char c : code)
        if (c < 'a' || c > 'z') return FALLBACK_LANGUAGE;
    // A third letter means the identifier does not start with a two-letter code.
    if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return FALLBACK_LANGUAGE;
    return code;
}

std::filesystem::path Loca::tableFile(const std::string& language) const {
    return options_.cacheDirectory / (application_ + "_" + language + ".json");
}

std::filesystem::path Loca::checksumFile(const std::string& language) const {
    return options_.cacheDirectory / (application_ + "_" + language + ".md5");
}

namespace {

constexpr std::size_t MAX_CHECKSUM_BYTES = 256;

// Whether `text` can be a checksum this client wrote: what a server sends in a JSON string, so
// valid UTF-8, without control characters, and short.
bool isChecksumText(const std::string& text) {
    if (text.size() > MAX_CHECKSUM_BYTES) return false;
    for (std::size_t i = 0; i < text.size();) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed and would
        // fail the next test as a control character.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        // The leading byte tells the length and gives the first bits. For 0xC3 0xA9 the length is
        // 2 and the point starts at 3; the loop makes it (3 << 6) | 0x29 = 0xE9, which is above
        // the least value 0x80.
        if ((c & 0xe0) == 0xc0) length = 2, point = c & 0x1f;
        else if ((c & 0xf0) == 0xe0) length = 3, point = c & 0x0f;
        else if ((c & 0xf8) == 0xf0) length = 4, point = c & 0x07;
        else return false;
        // Tested before the loop, which would otherwise read past the end of a sequence that is
        // cut off.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            point = (point << 6) | (d & 0x3f);
        }
        // No overlong forms, no surrogates, nothing beyond the last code point.
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < least || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff) return false;
        i += length;
    }
    return true;
}

}  // namespace

// A cache counts only when both files exist, the checksum is one this client can have written and
// the table decodes to a table; otherwise both files are ignored (and rewritten by the next answer).
bool Loca::readFiles(const std::string& language) {
    const auto checksum = platform::Files::readFile(checksumFile(language));
    // The checksum goes back to the server inside JSON, and the library's dump throws by default
    // on invalid UTF-8. An empty file passes and acts like no checksum.
    if (!checksum || !isChecksumText(*checksum)) return false;
    const auto text = platform::Files::readFile(tableFile(language));
    if (!text) return false;
    std::string refused;
    auto table = platform::json::parseBounded(*text, {}, &refused);
    if (!table || !table->is_object()) {
        if (!table) debug::print("Translation cache refused: " + refused);
        return false;
    }
    // Members are set only after both files have passed, so a failed read leaves the held table
    // and checksum as they were.
    table_ = std::move(*table);
    checksum_ = *checksum;
    return true;
}

// The table first, the checksum second, so that a checksum never stands beside an older table.
void Loca::writeFiles(const std::string& language) const {
    // An error here is not reported by itself; the write that follows fails then and prints its
    // reason.
    std::error_code ec;
    std::filesystem::create_directories(options_.cacheDirectory, ec);
    if (auto r = platform::Files::writeFileAtomic(tableFile(language), table_.dump()); !r) {
        debug::print("Cannot write the translation cache: " + r.error);
        // Going on would store the new checksum without its table, and the next start would ask
        // for differences to a table it does not have.
        return;
    }
    if (auto r = platform::Files::writeFileAtomic(checksumFile(language), checksum_); !r)
        debug::print("Cannot write the translation checksum: " + r.error);
}

// Tries the device's language, then the fallback language if the server refuses the first. The
// handlers keep a plain `this`, so the object must live until the answer has come.
void Loca::init(std::function<void()> callback) {
    auto cb = std::make_shared<std::function<void()>>(std::move(callback));
    loadTranslation(language_, [this, cb](bool ok) {
        if (ok) {
            if (*cb) (*cb)();
            return;
        }
        // The second result is ignored: the callback runs either way, so that the start-up does
        // not hang on a refusal.
        loadTranslation(FALLBACK_LANGUAGE, [cb](bool) {
            if (*cb) (*cb)();
        });
    });
}

// Reports true when the server answered or could not be reached, and false when it refused.
// readFiles is also called for its side effect: it puts this language's cached table in place, so
// that differences are merged into the table whose checksum is sent.
void Loca::loadTranslation(const std::string& language, std::function<void(bool ok)> done) {
    // Without a valid cache of this language the held table stays on show, but the server is asked
    // with no checksum, so that it sends the whole table.
    const std::string asked = readFiles(language) ? checksum_ : std::string();
    debug::print("Loading translation for Language [" + language + "]");
    // The three handlers below share this one function object.
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    connection::CallOptions options;
    options.params = nlohmann::json{{"language", language}, {"checksum", asked}};
    // The language is captured by value, since the reference parameter may be gone when the answer
    // arrives.
    options.onSuccess = [this, language, finish](const nlohmann::json& result) {
        // An answer the table cannot take is reported, and the initialisation goes on with what is
        // held: it never waits here for good.
        auto apply = [&] { applyAnswer(language, result); };
        if (platform::Runtime::exists()) platform::Runtime::current().guard(apply, "translations answer");
        else apply();
        (*finish)(true);
    };
    options.onError = [finish](const nlohmann::json&) { (*finish)(false); };
    // The server could not be reached: go on with what is held.
    options.onConnectionError = [finish, language] {
        debug::print("Translations for [" + language + "] not reachable; the cached texts stay");
        (*finish)(true);
    };
    server_->call("Loca.get", std::move(options));
}

// An object in "complete" replaces the table; a "diff" array counts only when there is no
// "complete" member at all. Any other answer leaves table, checksum and files alone.
void Loca::applyAnswer(const std::string& language, const nlohmann::json& result) {
    debug::printTable(result);
    bool changed = false;
    if (result.is_object()) {
        const auto complete = result.find("complete");
        const auto diff = result.find("diff");
        if (complete != result.end() && complete->is_object()) {
            table_ = *complete;
            changed = true;
        } else if (complete == result.end() && diff != result.end() && diff->is_array()) {
            // Applied in the order sent, since a later record can touch what an earlier one added.
            for (const auto& d : *diff) mergeDiff(table_, d);
            changed = true;
        }
        if (changed) {
            const auto sum = result.find("checksum");
            // Without a checksum in the answer an empty one is stored, so that the next request
            // asks for the whole table.
            checksum_ = sum != result.end() && sum->is_string() ? sum->get<std::string>() : std::string();
            writeFiles(language);
        }
    }
    if (gameconfig().isDev()) debug::print("wordcount " + std::to_string(countWords(table_)));
}

// Works in the order added, changed, deleted, so a key named in both the first and the last ends
// up deleted. Parts that are not objects are skipped.
void Loca::mergeDiff(nlohmann::json& table, const nlohmann::json& diff) {
    if (!diff.is_object() || !table.is_object()) return;
    auto members = [&](const char* name) -> const nlohmann::json* {
        const auto it = diff.find(name);
        return it != diff.end() && it->is_object() ? &*it : nullptr;
    };
    if (const auto* added = members("added")) {
        for (const auto& [category, keys] : added->items()) {
            if (!keys.is_object()) continue;
            // The index operator creates a category that is not there yet as null; the next line
            // turns that, or any other value that is no object, into an empty object.
            auto& target = table[category];
            if (!target.is_object()) target = nlohmann::json::object();
            for (const auto& [key, text] : keys.items()) target[key] = text;
        }
    }
    if (const auto* changed = members("changed")) {
        for (const auto& [category, keys] : changed->items()) {
            // find creates nothing, so a change for an unknown category is dropped; an unknown key
            // in a known category is still set.
            const auto it = table.find(category);
            if (it == table.end() || !it->is_object() || !keys.is_object()) continue;
            for (const auto& [key, text] : keys.items()) (*it)[key] = text;
        }
    }
    if (const auto* deleted = members("deleted")) {
        for (const auto& [category, keys] : deleted->items()) {
            const auto it = table.find(category);
            if (it == table.end() || !it->is_object() || !keys.is_object()) continue;
            // Only the key names matter here; their values are not read.
            for (const auto& [key, unused] : keys.items()) it->erase(key);
            // A category without keys is dropped: deleting "x" from {"a": {"x": "1"}} leaves {}.
            // This must follow the loop, as it ends the iterator's validity.
            if (it->empty()) table.erase(it);
        }
    }
}

namespace {

std::string valueText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Integers do not pass through double, so that large 64-bit values keep all their digits.
    if (v.is_number_integer()) return v.dump();
    if (v.is_number()) return core::helper::stringHelper::numberToText(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_null()) return "nil";
    return v.dump();
}

}  // namespace

// Goes through the text once, so a "#" inside an inserted value is not replaced again. With
// {"count": 3, "countMax": 10}, "#count of #countMax" becomes "3 of 10".
std::string Loca::fillPlaceholders(const std::string& text, const nlohmann::json& params) {
    if (!params.is_object() || params.empty() || text.find('#') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '#') {
            out.push_back(text[i++]);
            continue;
        }
        // The longest parameter name that stands right after the "#".
        const nlohmann::json* best = nullptr;
        std::size_t bestLength = 0;
        for (const auto& [name, value] : params.items()) {
            if (name.empty() || name.size() <= bestLength) continue;
            // For a "#" at the very end, i + 1 equals the size, which compare allows; nothing
            // matches then.
            if (text.compare(i + 1, name.size(), name) == 0) {
                best = &value;
                bestLength = name.size();
            }
        }
        // A "#" that no parameter name follows stays in the text as it is.
        if (!best) {
            out.push_back(text[i++]);
            continue;
        }
        out += valueText(*best);
        i += 1 + bestLength;
    }
    return out;
}

std::string Loca::get(const std::string& category, const std::string& key, const nlohmann::json& params,
                      const std::optional<std::string>& fallbackText) const {
    std::string text;
    // find is used because a look-up must not add categories to the table.
    const auto cat = table_.find(category);
    const nlohmann::json* entry = nullptr;
    if (cat != table_.end() && cat->is_object()) {
        const auto it = cat->find(key);
        if (it != cat->end() && it->is_string()) entry = &*it;
    }
    // An empty translation still counts as found. Placeholders are filled in the fallback text as
    // well.
    if (entry)
        text = entry->get<std::string>();
    else if (fallbackText)
        text = *fallbackText;
    else
        text = "*" + key + "*";
    return fillPlaceholders(text, params);
}

std::int64_t Loca::countWords(const nlohmann::json& table) {
    std::int64_t words = 0;
    if (!table.is_object()) return 0;
    for (const auto& [category, keys] : table.items()) {
        if (!keys.is_object()) continue;
        for (const auto& [key, text] : keys.items()) {
            if (!text.is_string() || text.get_ref<const std::string&>().empty()) continue;
            const auto& s = text.get_ref<const std::string&>();
            // "Start the game" has two blanks and counts as 3; a double blank counts one more.
            words += 1 + static_cast<std::int64_t>(std::count(s.begin(), s.end(), ' '));
        }
    }
    return words;
}

}  // namespace loca
