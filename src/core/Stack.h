#pragma once
// A stack over core::List: the top is the list's left end.
#include <optional>

#include "core/List.h"

namespace core {

template <class T>
class Stack {
public:
    void push(T object) { list_.pushLeft(std::move(object)); }
    std::optional<T> pop() { return list_.popLeft(); }
    std::optional<T> top() const { return list_.left(); }
    bool isEmpty() const { return !top().has_value(); }

private:
    List<T> list_;
};

}  // namespace core
