#pragma once

#include "kernel/data/tables/filters/condition.h"
#include "kernel/data/tables/markers/marked_positions.h"

#include <array>
#include <functional>

namespace core {

/// 0x00BBGGRR.
using MarkColor = std::int32_t;
inline constexpr MarkColor kNoColor = -1;

enum class ColorState { Background = 0, Text = 1, FocusedBackground = 2, FocusedText = 3 };

/// Tells a table view whether its table's current record is marked, and in which colours. This one marks nothing.
class TMarker : public SystemObject {
public:
    virtual void clear() {}
    [[nodiscard]] virtual bool isMark() { return false; }

    /// Toggles the current record; false when the user may not.
    virtual bool mark() { return false; }

    /// The function's answer, else the colour set, else the fallback.
    [[nodiscard]] virtual MarkColor getColor(ColorState state, MarkColor fallback);

    void setColor(ColorState state, MarkColor color) { colors_[static_cast<std::size_t>(state)] = color; }
    void setColorFunction(std::function<MarkColor(ColorState)> function) { colorFunction_ = std::move(function); }

private:
    std::function<MarkColor(ColorState)> colorFunction_;
    std::array<MarkColor, 4> colors_{kNoColor, kNoColor, kNoColor, kNoColor};
};

/// Marks the records that satisfy a condition. The table must outlive it.
class TConditionMarker : public TMarker {
public:
    explicit TConditionMarker(DTable& table) : table_(table) {}

    /// False, with the old condition kept, for a text that is empty or does not parse.
    bool setCondition(std::string_view text);
    void setCondition(Condition condition) { condition_ = std::move(condition); }
    void delCondition() { condition_.reset(); }

    [[nodiscard]] bool isMark() override;
    [[nodiscard]] DTable& table() const { return table_; }

private:
    DTable& table_;
    Condition condition_;
};

/// Also marks the records that the user picked.
class TCollectionMarker : public TConditionMarker {
public:
    /// A given collection stays the caller's.
    explicit TCollectionMarker(DTable& table, MarkedPositions* positions = nullptr)
        : TConditionMarker(table), borrowed_(positions)
    {}

    void clear() override { getColl().removeAll(); }
    [[nodiscard]] bool isMark() override;

    /// A record that the condition marks stays marked.
    bool mark() override;

    [[nodiscard]] int findMark(Position position) const { return getColl().indexOf(position); }
    [[nodiscard]] int getCount() const { return getColl().getCount(); }
    [[nodiscard]] MarkedPositions& getColl() { return borrowed_ ? *borrowed_ : own_; }
    [[nodiscard]] const MarkedPositions& getColl() const { return borrowed_ ? *borrowed_ : own_; }

private:
    MarkedPositions* borrowed_;
    MarkedPositions own_;
};

/// Also marks the records that a function picks; the user cannot toggle those.
class TUserMarker : public TCollectionMarker {
public:
    using TCollectionMarker::TCollectionMarker;

    void setUserFunction(std::function<bool(DTable&)> function) { userFunction_ = std::move(function); }

    [[nodiscard]] bool isMark() override { return isPicked() || TCollectionMarker::isMark(); }
    bool mark() override { return !isPicked() && TCollectionMarker::mark(); }

private:
    [[nodiscard]] bool isPicked() const { return userFunction_ && userFunction_(table()); }

    std::function<bool(DTable&)> userFunction_;
};

}  // namespace core
