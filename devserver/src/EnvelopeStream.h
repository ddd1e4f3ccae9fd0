#pragma once
// Splits the client's byte stream, JSON objects written back to back with nothing between them,
// into the text of each object. Bytes outside any object (blanks, stray characters) are skipped.
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

class EnvelopeStream {
public:
    // Feeds bytes; returns the objects completed by them, in order.
    std::vector<std::string> feed(std::string_view bytes);
    // Refuses objects longer than this (a client that never closes its object).
    static constexpr std::size_t MAX_OBJECT = 1 << 20;

private:
    std::string current_;
    int depth_ = 0;
    bool inString_ = false;
    bool escape_ = false;
};

}  // namespace devserver
