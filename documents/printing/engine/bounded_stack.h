#pragma once

#include <array>
#include <optional>

namespace docdesk {

/// Keeps ten values. Further pushes are only counted, so that pushes and pops stay paired.
template <class Value>
class BoundedStack {
public:
    void push(const Value& value)
    {
        if (depth_ < values_.size())
            values_[depth_] = value;
        ++depth_;
    }

    /// Nothing for a value that was not kept.
    std::optional<Value> pop()
    {
        if (depth_ == 0 || --depth_ >= values_.size())
            return std::nullopt;
        return values_[depth_];
    }

private:
    std::array<Value, 10> values_{};
    std::size_t depth_ = 0;
};

}  // namespace docdesk
