#include "kernel/script/runtime/debug_info.h"

#include <algorithm>

namespace core {

void DebugInfo::close()
{
    lines_.clear();
    points_.clear();
    names_ = VarTable();
    sources_.clear();
}

void DebugInfo::clear()
{
    cursor_ = 0;
    source_ = 0;
}

void DebugInfo::add(int line, CodeAddress address)
{
    const LineKey key = keyOf(source_, line - 1);
    if (lines_.empty() || lines_.back().key != key)
        lines_.push_back({key, address});
}

DebugInfo::LineKey DebugInfo::findAddrLine(CodeAddress address) const
{
    return getLine(indexOf(&Line::address, address, 0)).value_or(0);
}

CodeAddress DebugInfo::findLineAddr(LineKey key) const
{
    const int index = indexOf(&Line::key, key, 0);
    return index == kNotFound ? kNotFound : lines_[index].address;
}

void DebugInfo::findFirst(CodeAddress address, int step)
{
    if (step == 0)
        return;
    const int count = static_cast<int>(lines_.size());
    for (; cursor_ >= 0 && cursor_ < count; cursor_ += step) {
        const CodeAddress reached = lines_[cursor_].address;
        if (step > 0 ? reached > address : reached < address) {
            --cursor_;
            break;
        }
    }
    cursor_ = std::clamp(cursor_, 0, std::max(0, count - 1));
}

int DebugInfo::hasAddress(CodeAddress address)
{
    const int index = indexOf(&Line::address, address, cursor_);
    if (index != kNotFound)
        cursor_ = index;
    return index;
}

std::optional<DebugInfo::LineKey> DebugInfo::getLine(int index) const
{
    return index >= 0 && index < std::ssize(lines_) ? std::optional(lines_[index].key) : std::nullopt;
}

void DebugInfo::setPoint(CodeAddress address)
{
    if (std::erase(points_, address) == 0)
        points_.push_back(address);
}

int DebugInfo::findPoint(CodeAddress address) const
{
    const auto found = std::ranges::find(points_, address);
    return found == points_.end() ? kNotFound : static_cast<int>(found - points_.begin());
}

/// The search ends at the first greater value.
int DebugInfo::indexOf(std::int32_t Line::*member, std::int32_t value, int from) const
{
    for (int index = from; index < std::ssize(lines_) && lines_[index].*member <= value; ++index) {
        if (lines_[index].*member == value)
            return index;
    }
    return kNotFound;
}

}  // namespace core
