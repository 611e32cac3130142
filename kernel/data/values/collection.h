#pragma once

#include "kernel/data/values/system_object.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

namespace core {

/// An ordered list of items that stay where they are in memory. An index out of range gives null or changes nothing.
/// The holder says who owns the items: the list itself by default, the caller with T*.
template <class T, class Holder = std::unique_ptr<T>>
class SystemCollection : public SystemObject {
public:
    [[nodiscard]] int getCount() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    [[nodiscard]] T* at(int index) const { return holds(index) ? std::to_address(items_[index]) : nullptr; }

    /// Iteration yields the holders: `for (const auto& item : list) item->...`.
    [[nodiscard]] auto begin() const { return items_.begin(); }
    [[nodiscard]] auto end() const { return items_.end(); }

    /// The first index of that very item, or -1.
    [[nodiscard]] virtual int indexOf(const T* item) const { return indexFrom(0, item); }

    /// Appends the item and returns its index.
    virtual int insert(Holder&& item)
    {
        items_.push_back(std::move(item));
        return getCount() - 1;
    }
    int insert(const Holder& item) requires std::is_pointer_v<Holder> { return insert(Holder(item)); }

    /// An index past the end appends.
    void atInsert(int index, Holder item)
    {
        if (index >= 0)
            items_.insert(items_.begin() + std::min(index, getCount()), std::move(item));
    }

    /// Replaces an item and hands back the old one.
    Holder atPut(int index, Holder item)
    {
        if (!holds(index))
            return {};
        std::swap(items_[index], item);
        return item;
    }

    /// Takes an item out and hands it to the caller.
    Holder atRemove(int index)
    {
        if (!holds(index))
            return {};
        Holder item = std::move(items_[index]);
        items_.erase(items_.begin() + index);
        return item;
    }
    Holder remove(const T* item) { return atRemove(indexOf(item)); }
    std::vector<Holder> removeAll() { return std::move(items_); }

    void atFree(int index) { atRemove(index); }
    void free(const T* item) { remove(item); }
    void freeAll() { removeAll(); }

    /// Drops the null items.
    void pack() { std::erase(items_, nullptr); }

    /// Makes room for that many items. The list grows by itself as well.
    void setLimit(int limit) { items_.reserve(std::max(limit, 0)); }

    void shutDown() override
    {
        if constexpr (!std::is_pointer_v<Holder>)
            freeAll();
        items_.shrink_to_fit();
    }

    /// Ends the process. For a derived list that cannot go on; no operation here calls it.
    [[noreturn]] static void error(int code) { std::exit(kErrorExitBase - code); }

    // The walks hand each item that is not null to the function, as T&.

    template <class Test>
    [[nodiscard]] T* firstThat(Test test) const
    {
        return firstIn(items_.begin(), items_.end(), test);
    }

    template <class Test>
    [[nodiscard]] T* lastThat(Test test) const
    {
        return firstIn(items_.rbegin(), items_.rend(), test);
    }

    template <class Action>
    void forEach(Action action) const
    {
        for (const Holder& item : items_) {
            if (item)
                action(*item);
        }
    }

protected:
    [[nodiscard]] int indexFrom(int start, const T* item) const
    {
        for (int index = start; index < getCount(); ++index) {
            if (at(index) == item)
                return index;
        }
        return -1;
    }

private:
    static constexpr int kErrorExitBase = 212;

    [[nodiscard]] bool holds(int index) const { return index >= 0 && index < getCount(); }

    template <class Iterator, class Test>
    static T* firstIn(Iterator first, Iterator last, Test& test)
    {
        const auto found = std::find_if(first, last, [&](const Holder& item) { return item && test(*item); });
        return found == last ? nullptr : std::to_address(*found);
    }

    std::vector<Holder> items_;
};

/// A list of items that belong to someone else.
template <class T>
using BorrowedCollection = SystemCollection<T, T*>;

/// A list kept in the order of its items' keys.
template <class T, class Key = const T&, class Holder = std::unique_ptr<T>>
class SystemSortedCollection : public SystemCollection<T, Holder> {
public:
    using SystemCollection<T, Holder>::insert;

    [[nodiscard]] virtual Key keyOf(const T& item) const = 0;

    /// Negative, zero or positive as the first key sorts before, with or after the second.
    [[nodiscard]] virtual int compare(Key first, Key second) const = 0;

    /// Sets the index to the first item with that key, or to where such an item would go.
    bool search(Key key, int& index) const
    {
        const auto sortsBefore = [&](const Holder& item) { return compare(keyOf(*item), key) < 0; };
        const auto found = std::partition_point(this->begin(), this->end(), sortsBefore);
        index = static_cast<int>(found - this->begin());
        return found != this->end() && compare(keyOf(**found), key) == 0;
    }

    /// Without duplicates an equal key is enough; with them it must be that very item.
    [[nodiscard]] int indexOf(const T* item) const override
    {
        int index = 0;
        if (!item || !search(keyOf(*item), index))
            return -1;
        return duplicates_ ? this->indexFrom(index, item) : index;
    }

    /// A duplicate goes before its equals or, where none are allowed, stays with the caller.
    int insert(Holder&& item) override
    {
        int index = 0;
        if (!search(keyOf(*item), index) || duplicates_)
            this->atInsert(index, std::move(item));
        return index;
    }

protected:
    void allowDuplicates() { duplicates_ = true; }

private:
    bool duplicates_ = false;
};

}  // namespace core
