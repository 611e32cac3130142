#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace core {

/// A list that owns its items and has a current one. An item keeps its address for as long as it lives.
/// A range-for visits the items without moving the cursor; copies are deep.
template <class Item>
class CursorList {
    using Items = std::vector<std::unique_ptr<Item>>;

public:
    template <class Value>
    struct Iterator {
        using value_type = Item;
        using difference_type = std::ptrdiff_t;

        Value& operator*() const { return **place; }
        Value* operator->() const { return place->get(); }
        Iterator& operator++() { return ++place, *this; }
        Iterator operator++(int) { return {place++}; }
        bool operator==(const Iterator&) const = default;

        typename Items::const_iterator place;
    };

    [[nodiscard]] Iterator<Item> begin() { return {items_.begin()}; }
    [[nodiscard]] Iterator<Item> end() { return {items_.end()}; }
    [[nodiscard]] Iterator<const Item> begin() const { return {items_.begin()}; }
    [[nodiscard]] Iterator<const Item> end() const { return {items_.end()}; }

    [[nodiscard]] int getCount() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] bool empty() const { return items_.empty(); }

    /// Null outside the items.
    [[nodiscard]] Item* at(int index) { return holds(index) ? items_[index].get() : nullptr; }
    [[nodiscard]] const Item* at(int index) const { return holds(index) ? items_[index].get() : nullptr; }

    /// The current item, or null. Finding one clears the end flag.
    Item* get() { return holds(current_) && goTo(current_) ? at(current_) : nullptr; }
    [[nodiscard]] const Item* get() const { return at(current_); }

    /// -1 when there is none.
    [[nodiscard]] int currentIndex() const { return current_; }

    /// The end flag: the last move or deletion found no item.
    [[nodiscard]] bool eof() const { return atEnd_; }

    // A move that finds no item leaves the cursor where it is and sets the end flag.
    bool getFirst() { return goTo(0); }
    bool getLast() { return goTo(getCount() - 1); }
    bool getNext() { return goTo(holds(current_) ? current_ + 1 : kNone); }
    bool getPrev() { return goTo(holds(current_) ? current_ - 1 : kNone); }
    bool goTo(int index)
    {
        atEnd_ = !holds(index);
        if (!atEnd_)
            current_ = index;
        return !atEnd_;
    }

    /// Deletes the current item; the one after it, or else the last, becomes current.
    bool del() { return takeCurrent() != nullptr; }

    void clear()
    {
        items_.clear();
        current_ = kNone;
    }

protected:
    CursorList() = default;
    CursorList(const CursorList& other) : current_(other.current_), atEnd_(other.atEnd_)
    {
        for (const Item& item : other)
            items_.push_back(std::make_unique<Item>(item));
    }
    CursorList(CursorList&&) noexcept = default;
    CursorList& operator=(const CursorList& other) { return *this = CursorList(other); }
    CursorList& operator=(CursorList&&) noexcept = default;
    ~CursorList() = default;

    /// The item becomes current.
    Item& insert(int index, std::unique_ptr<Item> item)
    {
        items_.insert(items_.begin() + index, std::move(item));
        goTo(index);
        return *items_[index];
    }

    std::unique_ptr<Item> takeCurrent()
    {
        if (!goTo(current_))
            return nullptr;
        auto item = std::move(items_[current_]);
        items_.erase(items_.begin() + current_);
        current_ = std::min(current_, getCount() - 1);
        return item;
    }

private:
    static constexpr int kNone = -1;

    [[nodiscard]] bool holds(int index) const { return index >= 0 && index < getCount(); }

    Items items_;
    int current_ = kNone;
    bool atEnd_ = false;
};

}  // namespace core
