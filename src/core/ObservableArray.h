#pragma once
// An observed array of slots numbered from 1. Slots may be empty (holes); other whole-number keys
// (0 included) may hold elements but are not counted. The count is the number of occupied slots
// from 1 up to the first empty one. Element operations call their own subscribers at once, in
// subscription order; a subscription removed during a pass is skipped, no other one is.
// The value subscriptions (set/subscribe) behave as in core::Observable.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Observable.h"
#include "core/ProgrammingError.h"
#include "core/helper/debugHelper.h"

namespace core {

template <class T>
using Slots = std::map<int, T>;

namespace detail {
// A whole number from its text form; none for any other text.
std::optional<int> indexFromText(std::string_view text);
}  // namespace detail

template <class T>
class ObservableArray : public Observable<Slots<T>> {
    using Base = Observable<Slots<T>>;

public:
    using Element = T;
    using AddCallback = std::function<void(const T& element, int index)>;
    using RemoveCallback = std::function<void(const std::optional<T>& element, int index)>;
    using ReplaceCallback = std::function<void(const T& oldElement, const T& newElement, int index)>;
    using ChangeCallback = std::function<void(const std::optional<T>& element, int index)>;

    explicit ObservableArray(Slots<T> defaultValue = {}) : Base(std::move(defaultValue)) {}
    // From a list: its elements go to slots 1, 2, ...
    static Slots<T> fromList(std::initializer_list<T> list) {
        Slots<T> s;
        int i = 1;
        for (const auto& e : list) s.emplace(i++, e);
        return s;
    }

    void subscribeAdd(AddCallback cb, const void* object = nullptr) { add_.push_back(entry(std::move(cb), object)); }
    void subscribeRemove(RemoveCallback cb, const void* object = nullptr) { remove_.push_back(entry(std::move(cb), object)); }
    void subscribeReplace(ReplaceCallback cb, const void* object = nullptr) { replace_.push_back(entry(std::move(cb), object)); }
    void subscribeChange(ChangeCallback cb, const void* object = nullptr) { change_.push_back(entry(std::move(cb), object)); }

    void unsubscribe(const void* object = nullptr) override {
        drop(add_, object);
        drop(remove_, object);
        drop(replace_, object);
        drop(change_, object);
        this->_unsubscribe(object, this->subscriptions);
    }

    // Writes `element` to slot `index` (absent: count + 1); nothing moves.
    void insert(const T& element, std::optional<int> index = std::nullopt) {
        int i = index.value_or(getCount() + 1);
        this->value[i] = element;
        call(add_, element, i);
        call(change_, std::optional<T>(element), i);
    }
    // The index as text; a text that is no whole number counts as absent.
    void insert(const T& element, int index) { insert(element, std::optional<int>(index)); }
    void insert(const T& element, std::string_view index) { insert(element, detail::indexFromText(index)); }
    void insert(const T& element, const char* index) { insert(element, detail::indexFromText(index ? index : "")); }

    // Removes the first slot from 1 within the count that holds `element`; returns its index, or 0
    // (and a debug line) when it is not there.
    int remove(const T& element, bool fillEmptySpace = false) {
        int i = find(element);
        if (i == 0) {
            helper::debugHelper::print("ObservableArray.remove Error: Index of element not found:");
            return 0;
        }
        T removed = this->value.at(i);
        take(i, fillEmptySpace);
        call(remove_, std::optional<T>(removed), i);
        call(change_, std::optional<T>(removed), i);
        return i;
    }

    // Removes whatever slot `index` holds (possibly nothing).
    void removeByIndex(int index, bool fillEmptySpace = false) {
        std::optional<T> removed = getByIndex(index);
        take(index, fillEmptySpace);
        call(remove_, removed, index);
        call(change_, removed, index);
    }
    void removeByIndex(const char* index, bool fillEmptySpace = false) {
        removeByIndex(std::string_view(index ? index : ""), fillEmptySpace);
    }
    void removeByIndex(std::string_view index, bool fillEmptySpace = false) {
        auto i = detail::indexFromText(index);
        if (!i) throw ProgrammingError("ObservableArray.removeByIndex: index is not a number: " + std::string(index));
        removeByIndex(*i, fillEmptySpace);
    }

    // Puts `newElement` in the slot of `oldElement`; returns the index, or 0 (and a debug line).
    int replace(const T& oldElement, const T& newElement) {
        int i = find(oldElement);
        if (i == 0) {
            helper::debugHelper::print("ObservableArray.replace Error: Index of element not found:");
            return 0;
        }
        this->value[i] = newElement;
        call(replace_, oldElement, newElement, i);
        call(change_, std::optional<T>(newElement), i);
        return i;
    }

    // The element stored under exactly that key, or none.
    std::optional<T> getByIndex(int index) const {
        auto it = this->value.find(index);
        if (it == this->value.end()) return std::nullopt;
        return it->second;
    }

    int getCount() const {
        int n = 0;
        while (this->value.count(n + 1)) ++n;
        return n;
    }

private:
    template <class Cb>
    struct Entry {
        Cb callback;
        const void* object;
        bool removed = false;
        detail::SubscriptionToken token{};
    };
    template <class Cb>
    using List = std::vector<std::shared_ptr<Entry<Cb>>>;

    template <class Cb>
    static std::shared_ptr<Entry<Cb>> entry(Cb cb, const void* object) {
        return std::make_shared<Entry<Cb>>(Entry<Cb>{std::move(cb), object});
    }

    template <class Cb>
    static void drop(List<Cb>& list, const void* object) {
        std::erase_if(list, [object](const auto& e) {
            if (e->object != object) return false;
            e->removed = true;
            return true;
        });
    }

    template <class Cb, class... A>
    static void call(const List<Cb>& list, const A&... args) {
        const List<Cb> pass = list;  // entries removed during the pass are marked, never skipped over
        for (const auto& e : pass)
            if (!e->removed && e->callback) e->callback(args...);
    }

    int find(const T& element) const {
        int count = getCount();
        for (int i = 1; i <= count; ++i)
            if (this->value.at(i) == element) return i;
        return 0;
    }

    // Empties slot `index`; with fill, every element above it moves down one slot.
    void take(int index, bool fill) {
        auto& slots = this->value;
        slots.erase(index);
        if (!fill || index < 1) return;
        for (auto it = slots.upper_bound(index); it != slots.end();) {
            int k = it->first;
            T v = std::move(it->second);
            it = slots.erase(it);
            slots.emplace(k - 1, std::move(v));
        }
    }

    List<AddCallback> add_;
    List<RemoveCallback> remove_;
    List<ReplaceCallback> replace_;
    List<ChangeCallback> change_;
};

}  // namespace core
