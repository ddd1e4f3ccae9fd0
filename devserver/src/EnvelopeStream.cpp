#include "EnvelopeStream.h"

namespace devserver {

std::vector<std::string> EnvelopeStream::feed(std::string_view bytes) {
    std::vector<std::string> out;
    for (char c : bytes) {
        if (depth_ == 0) {
            if (c != '{') continue;
            current_.clear();
        }
        current_.push_back(c);
        if (inString_) {
            if (escape_) escape_ = false;
            else if (c == '\\') escape_ = true;
            else if (c == '"') inString_ = false;
        } else if (c == '"') {
            inString_ = true;
        } else if (c == '{' || c == '[') {
            ++depth_;
        } else if (c == '}' || c == ']') {
            if (--depth_ == 0) {
                out.push_back(std::move(current_));
                current_.clear();
            }
        }
        if (current_.size() > MAX_OBJECT) {
            current_.clear();
            depth_ = 0;
            inString_ = escape_ = false;
        }
    }
    return out;
}

}  // namespace devserver
