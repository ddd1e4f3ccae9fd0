#pragma once
// Reading a record from a server: typed look-ups with a default that never throw. Numbers go
// through the number rule (Number.h). A member that is there but of another kind than asked gives
// the default, and the first such member is kept (its path, e.g. "result.cardResult") so that the
// caller can report it; an absent or null member gives the default without a report. A look-up
// makes the member's path only when it reports the member.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace core::data {

class Reader {
public:
    // Reads `record` (kept by reference: it must outlive the reader); `path` names it in reports.
    explicit Reader(const nlohmann::json& record, std::string path = "");

    // The member `key` as a reader of its own, sharing this reader's report; a reader of null when
    // absent.
    Reader operator[](const char* key) const;
    // The element at `index` of a list (a reader of null when out of range or not a list).
    Reader at(std::size_t index) const;

    const nlohmann::json& json() const { return *value_; }
    bool has(const char* key) const;
    bool isRecord() const { return value_->is_object(); }
    bool isList() const { return value_->is_array(); }

    // This value (the overloads without a key) or the member `key`.
    std::string text(const std::string& fallback = "") const;
    std::string text(const char* key, const std::string& fallback = "") const;
    // The member `key` when it is text; none otherwise (reported unless absent or null).
    std::optional<std::string> optionalText(const char* key) const;
    std::optional<double> number() const;
    std::optional<double> number(const char* key) const;
    double number(const char* key, double fallback) const;
    // A whole number (fraction truncated) that fits in 64 bits.
    std::optional<std::int64_t> integer(const char* key) const;
    std::int64_t integer(const char* key, std::int64_t fallback) const;
    // A countdown in whole seconds (fraction truncated) from 0 to MAX_COUNTDOWN_SECONDS; none
    // otherwise (reported).
    std::optional<std::int64_t> duration(const char* key) const;
    bool boolean(const char* key, bool fallback = false) const;
    // A set flag: true, or a number other than 0.
    bool flag(const char* key) const;
    // The member when it is a record or a list; an empty one otherwise.
    const nlohmann::json& record(const char* key) const;
    const nlohmann::json& list(const char* key) const;

    // The first member of the wrong kind seen by this reader or any reader made from it.
    const std::optional<std::string>& wrongField() const { return report_->first; }
    // Notes a member of the wrong kind found by the caller's own checks.
    void reportWrong(const char* key) const;

private:
    struct Report {
        std::optional<std::string> first;
    };
    Reader(const nlohmann::json& value, std::string path, std::shared_ptr<Report> report);
    const nlohmann::json& member(const char* key) const;
    void wrong(const std::string& path) const;
    std::string pathOf(const char* key) const;

    const nlohmann::json* value_;
    std::string path_;
    std::shared_ptr<Report> report_;
};

}  // namespace core::data
