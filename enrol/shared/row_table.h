#pragma once

// The in-memory tables that the registration windows work on. Rows keep the order in which they were added; a row
// with an `id` member is numbered 1, 2, 3... on its way in, and numbers are never given twice. A page switches a
// filter on and off; a data module edits, posts and cancels as its windows expect.

#include <concepts>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace enrol {

template <class Row>
concept NumberedRow = requires(Row row)
{
    {
        row.id
        } -> std::convertible_to<int>;
};

/// A table may be told not to number rows whose `id` points elsewhere.
template <class Row>
inline constexpr bool kNumberRows = NumberedRow<Row>;

template <class Row>
class RowTable {
public:
    using Predicate = std::function<bool(const Row&)>;
    using Listener = std::function<void()>;

    // The rows that the filter shows, in their order. References stay valid until the next append.

    [[nodiscard]] int size() const { return static_cast<int>(shown().size()); }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] const Row& at(int index) const { return rows_[shown()[index]]; }
    [[nodiscard]] Row& at(int index) { return rows_[shown()[index]]; }

    /// Every row, whether the filter shows it or not.
    [[nodiscard]] const std::vector<Row>& allRows() const { return rows_; }

    /// The current row, or null when the table shows none.
    [[nodiscard]] Row* current() { return currentIndex() < 0 ? nullptr : &rows_[current_]; }
    [[nodiscard]] const Row* current() const { return currentIndex() < 0 ? nullptr : &rows_[current_]; }

    /// Of the current row among those shown; -1 for none.
    [[nodiscard]] int currentIndex() const
    {
        const auto& rows = shown();
        for (int index = 0; index < static_cast<int>(rows.size()); ++index)
            if (rows[index] == current_)
                return index;
        return -1;
    }

    /// Posts a pending edit first. False, with no row current, outside the rows shown.
    bool moveTo(int index)
    {
        post();
        const auto& rows = shown();
        current_ = index >= 0 && index < static_cast<int>(rows.size()) ? rows[index] : kNone;
        notify();
        return current_ != kNone;
    }
    bool first() { return moveTo(0); }
    bool next() { return moveTo(currentIndex() + 1); }

    /// Moves to the first row shown that matches, scanning from the first; false, with none current, when none does.
    bool locate(const Predicate& match)
    {
        for (int index = 0; index < size(); ++index)
            if (match(at(index)))
                return moveTo(index);
        moveTo(kNone);
        return false;
    }

    /// A new last row, current and in editing until post() or cancel().
    Row& append(Row row = {})
    {
        post();
        if constexpr (kNumberRows<Row>)
            row.id = nextId_++;
        rows_.push_back(std::move(row));
        current_ = static_cast<int>(rows_.size()) - 1;
        editing_ = Editing::Appended;
        invalidate();
        return rows_.back();
    }

    /// Puts the current row into editing; an empty table gets its first row.
    Row& edit()
    {
        if (editing_ != Editing::None)
            return rows_[current_];
        if (!current())
            return append();
        backup_ = rows_[current_];
        editing_ = Editing::Changed;
        return rows_[current_];
    }

    [[nodiscard]] bool editing() const { return editing_ != Editing::None; }

    /// Keeps what the edit changed. Without an edit, nothing happens.
    void post()
    {
        if (editing_ == Editing::None)
            return;
        editing_ = Editing::None;
        backup_.reset();
        invalidate();
    }

    /// An appended row goes again; an edited one is as it was.
    void cancel()
    {
        if (editing_ == Editing::Appended) {
            rows_.erase(rows_.begin() + current_);
            current_ = rows_.empty() ? kNone : static_cast<int>(rows_.size()) - 1;
        } else if (editing_ == Editing::Changed) {
            rows_[current_] = std::move(*backup_);
        }
        editing_ = Editing::None;
        backup_.reset();
        invalidate();
    }

    /// The row after it becomes current, or the one before when it was the last shown.
    void removeCurrent()
    {
        const int index = currentIndex();
        if (index < 0)
            return;
        editing_ = Editing::None;
        backup_.reset();
        rows_.erase(rows_.begin() + current_);
        invalidate();
        current_ = kNone;
        moveTo(index < size() ? index : size() - 1);
    }

    /// Among all rows, shown or not. Gives how many went. A numbered current row that stays remains current.
    int removeIf(const Predicate& match)
    {
        post();
        std::optional<int> keptId;
        if constexpr (kNumberRows<Row>)
            if (const auto* kept = current(); kept && !match(*kept))
                keptId = kept->id;
        const auto before = rows_.size();
        std::erase_if(rows_, match);
        current_ = kNone;
        invalidate();
        if constexpr (kNumberRows<Row>)
            for (int index = 0; keptId && index < static_cast<int>(rows_.size()); ++index)
                if (rows_[index].id == *keptId)
                    current_ = index;
        if (current_ == kNone)
            moveTo(0);
        return static_cast<int>(before - rows_.size());
    }

    /// Empties the table. Numbers already given are not given again.
    void clear()
    {
        rows_.clear();
        editing_ = Editing::None;
        backup_.reset();
        current_ = kNone;
        invalidate();
    }

    /// The current row stays when the filter shows it; else the first row shown becomes current.
    void setFilter(Predicate keep)
    {
        post();
        filter_ = std::move(keep);
        invalidate();
        if (currentIndex() < 0)
            moveTo(0);
    }
    void clearFilter() { setFilter({}); }
    [[nodiscard]] bool filtered() const { return static_cast<bool>(filter_); }

    /// Called after every change of the rows, of the current row or of the filter. Gives a number for unsubscribe().
    int subscribe(Listener listener)
    {
        listeners_.emplace_back(++lastListener_, std::move(listener));
        return lastListener_;
    }
    void unsubscribe(int number)
    {
        std::erase_if(listeners_, [number](const auto& entry) { return entry.first == number; });
    }

private:
    enum class Editing { None, Appended, Changed };
    static constexpr int kNone = -1;

    [[nodiscard]] const std::vector<int>& shown() const
    {
        if (!shownValid_) {
            shown_.clear();
            for (int index = 0; index < static_cast<int>(rows_.size()); ++index)
                if (!filter_ || (editing_ == Editing::Appended && index == current_) || filter_(rows_[index]))
                    shown_.push_back(index);
            shownValid_ = true;
        }
        return shown_;
    }

    void invalidate()
    {
        shownValid_ = false;
        notify();
    }

    void notify()
    {
        const auto listeners = listeners_;  // a listener may unsubscribe
        for (const auto& [number, listener] : listeners)
            listener();
    }

    std::vector<Row> rows_;
    Predicate filter_;
    int current_ = kNone;
    int nextId_ = 1;
    Editing editing_ = Editing::None;
    std::optional<Row> backup_;
    std::vector<std::pair<int, Listener>> listeners_;
    int lastListener_ = 0;
    mutable std::vector<int> shown_;
    mutable bool shownValid_ = false;
};

}  // namespace enrol
