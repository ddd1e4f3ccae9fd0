/*
 * Reads typed values out of a JSON document and remembers the path to each, such as
 * "hero.items[2].id". Readers made from one another share one report, which keeps only the first
 * value of a wrong kind. An absent or null member counts as not given and quietly yields the
 * fallback or an empty result; a value of another kind yields the same but is reported.
 */
#include "core/data/Reader.h"

#include <string_view>

#include "core/helper.h"
#include "core/data/Number.h"

namespace core::data {

namespace {
// Static because Readers keep its address and member returns references to it; a local value would
// dangle.
const nlohmann::json& nullValue() {
    static const nlohmann::json value;
    return value;
}
const nlohmann::json& emptyRecord() {
    static const nlohmann::json value = nlohmann::json::object();
    return value;
}
const nlohmann::json& emptyList() {
    static const nlohmann::json value = nlohmann::json::array();
    return value;
}
}  // namespace

Reader::Reader(const nlohmann::json& record, std::string path) : Reader(record, std::move(path), std::make_shared<Report>()) {}

// Stores only the address of `value`, so the JSON must outlive this Reader and those derived from
// it.
Reader::Reader(const nlohmann::json& value, std::string path, std::shared_ptr<Report> report)
    : value_(&value), path_(std::move(path)), report_(std::move(report)) {}

// An empty path adds no leading dot: "name" at the root, "hero.name" below "hero".
std::string Reader::pathOf(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }

void Reader::wrong(const std::string& path) const {
    // `first` is also the flag for having reported: later wrong values are neither stored nor
    // printed.
    if (report_->first) return;
    report_->first = path.empty() ? std::string("(answer)") : path;
    core::helper::debug::print("server record: wrong kind of " + *report_->first);
}

void Reader::reportWrong(const char* key) const { wrong(pathOf(key)); }

const nlohmann::json& Reader::member(const char* key) const {
    if (!value_->is_object()) {
        // Blames the container, not the key. The null returned next keeps the caller from
        // reporting again, and a chain through an absent record ends in the fallback without a
        // report.
        if (!value_->is_null()) wrong(path_);
        return nullValue();
    }
    auto it = value_->find(std::string_view(key));
    return it == value_->end() ? nullValue() : *it;
}

Reader Reader::operator[](const char* key) const { return Reader(member(key), pathOf(key), report_); }

Reader Reader::at(std::size_t index) const {
    const std::string path = path_ + "[" + std::to_string(index) + "]";
    if (!value_->is_array()) {
        if (!value_->is_null()) wrong(path_);
        return Reader(nullValue(), path, report_);
    }
    // An index past the end reads as null and is not reported: at(5) on two items gives an empty
    // Reader with a path ending in "[5]".
    return Reader(index < value_->size() ? (*value_)[index] : nullValue(), path, report_);
}

// Also true for a member that is present but null, which the typed readers treat as absent.
bool Reader::has(const char* key) const { return value_->is_object() && value_->contains(key); }

std::string Reader::text(const std::string& fallback) const {
    if (value_->is_string()) return value_->get_ref<const std::string&>();
    if (!value_->is_null()) wrong(path_);
    return fallback;
}

std::string Reader::text(const char* key, const std::string& fallback) const {
    const auto& v = member(key);
    if (v.is_string()) return v.get_ref<const std::string&>();
    if (!v.is_null()) wrong(pathOf(key));
    return fallback;
}

std::optional<std::string> Reader::optionalText(const char* key) const {
    const auto& v = member(key);
    if (v.is_string()) return v.get_ref<const std::string&>();
    if (!v.is_null()) wrong(pathOf(key));
    return std::nullopt;
}

std::optional<double> Reader::number() const {
    auto n = toNumber(*value_);
    if (!n && !value_->is_null()) wrong(path_);
    return n;
}

std::optional<double> Reader::number(const char* key) const {
    const auto& v = member(key);
    auto n = toNumber(v);
    if (!n && !v.is_null()) wrong(pathOf(key));
    return n;
}

// The fallback covers a value of a wrong kind as well as an absent one.
double Reader::number(const char* key, double fallback) const { return number(key).value_or(fallback); }

std::optional<std::int64_t> Reader::integer(const char* key) const {
    const auto& v = member(key);
    auto n = toInteger(v);
    if (!n && !v.is_null()) wrong(pathOf(key));
    return n;
}

std::int64_t Reader::integer(const char* key, std::int64_t fallback) const { return integer(key).value_or(fallback); }

std::optional<std::int64_t> Reader::duration(const char* key) const {
    const auto& v = member(key);
    auto n = toNumber(v);
    // An out-of-range number becomes empty here and takes the same path as a non-numeric one
    // below. toCountdown prints its own line each time, whatever the shared report already holds.
    if (n) n = toCountdown(*n, pathOf(key).c_str());
    if (!n) {
        if (!v.is_null()) wrong(pathOf(key));
        return std::nullopt;
    }
    // Drops the fraction, so 90.7 gives 90; the range check has already ensured that the value
    // fits.
    return static_cast<std::int64_t>(*n);
}

bool Reader::boolean(const char* key, bool fallback) const {
    const auto& v = member(key);
    // Strict, unlike flag: 1 or "true" is a wrong kind here and gives the fallback.
    if (v.is_boolean()) return v.get<bool>();
    if (!v.is_null()) wrong(pathOf(key));
    return fallback;
}

bool Reader::flag(const char* key) const {
    const auto& v = member(key);
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_null()) return false;
    // Numbers and numeric text count by value, so 1 and "1" are true and "0" is false; the text
    // "true" is not numeric, so it is reported and reads as false.
    if (auto n = toNumber(v)) return *n != 0;
    wrong(pathOf(key));
    return false;
}

const nlohmann::json& Reader::record(const char* key) const {
    const auto& v = member(key);
    if (v.is_object()) return v;
    if (!v.is_null()) wrong(pathOf(key));
    // A reference to a static record, so the result stays valid after the Reader is gone; a record
    // that was found lives only as long as the JSON.
    return emptyRecord();
}

const nlohmann::json& Reader::list(const char* key) const {
    const auto& v = member(key);
    if (v.is_array()) return v;
    if (!v.is_null()) wrong(pathOf(key));
    return emptyList();
}

}  // namespace core::data
