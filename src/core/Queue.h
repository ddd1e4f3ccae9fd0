/*
 * Holds values in a deque that can be filled or drained at either end; pushBack() with popFront()
 * serves them first in, first out, while pushFront() puts a value ahead of those waiting.
 */
#pragma once
// A double-ended queue. Reading or popping an empty queue gives nothing.
#include <deque>
#include <optional>

namespace core {

template <class T>
class Queue {
public:
    void pushBack(T value) { items_.push_back(std::move(value)); }
    void pushFront(T value) { items_.push_front(std::move(value)); }
    std::optional<T> popFront() {
        if (items_.empty()) return std::nullopt;
        // The value is moved out before its slot is destroyed, whereas front() and back() return
        // copies.
        T v = std::move(items_.front());
        items_.pop_front();
        return v;
    }
    std::optional<T> popBack() {
        if (items_.empty()) return std::nullopt;
        T v = std::move(items_.back());
        items_.pop_back();
        return v;
    }
    std::optional<T> front() const {
        if (items_.empty()) return std::nullopt;
        return items_.front();
    }
    std::optional<T> back() const {
        if (items_.empty()) return std::nullopt;
        return items_.back();
    }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

private:
    std::deque<T> items_;
};

}  // namespace core
