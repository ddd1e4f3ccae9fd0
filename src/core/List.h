/*
 * Keeps values in a deque, so work at either end leaves the others unmoved; pushing 1 and then 2
 * on the left makes left() give 2.
 */
#pragma once
// A double-ended list with a count. Reading or popping an empty list gives nothing.
#include <deque>
#include <optional>

namespace core {

template <class T>
class List {
public:
    void pushLeft(T value) { items_.push_front(std::move(value)); }
    void pushRight(T value) { items_.push_back(std::move(value)); }
    std::optional<T> left() const {
        if (items_.empty()) return std::nullopt;
        return items_.front();
    }
    std::optional<T> popLeft() {
        if (items_.empty()) return std::nullopt;
        // Moved out before pop_front() destroys the slot, so popping suits a move-only T, while
        // left() copies.
        T v = std::move(items_.front());
        items_.pop_front();
        return v;
    }
    std::optional<T> popRight() {
        if (items_.empty()) return std::nullopt;
        T v = std::move(items_.back());
        items_.pop_back();
        return v;
    }
    int getCount() const { return static_cast<int>(items_.size()); }
    void clear() { items_.clear(); }

private:
    std::deque<T> items_;
};

}  // namespace core
