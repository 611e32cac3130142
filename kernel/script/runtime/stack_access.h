#pragma once

// The steps that the interpreter takes for every instruction, here so that they can be inlined.

#include "kernel/script/runtime/program_stack.h"

#include <array>

namespace core {

/// Scripts are written against a stack of this size, in which an element takes a type byte and its stored form.
inline constexpr int kStackBytes = 64512;

inline int elementBytes(QolType base)
{
    static constexpr auto kBytes = [] {
        std::array<std::uint8_t, qol::baseOf(0xFF) + 1> bytes{};
        bytes.fill(1 + sizeof(std::int32_t));
        bytes[qol::kChar] = 1 + sizeof(char);
        bytes[qol::kInt] = bytes[qol::kUnsigned] = 1 + sizeof(std::int16_t);
        bytes[qol::kFloat] = 1 + sizeof(WideMoneyBuf);
        bytes[qol::kMoney] = 1 + sizeof(MoneyBuf);
        return bytes;
    }();
    return kBytes[base];
}

/// kNoElement when the address lies outside the stack.
inline int ProgramStack::indexOf(stackAddr address) const
{
    if (address.kind > stackAddr::kArgs)
        return kNoElement;
    const int base = address.kind == stackAddr::kLocal  ? frame_.localBase
                     : address.kind == stackAddr::kArgs ? frame_.argumentBase
                                                        : 0;
    const int index = base + address.offset;
    return index >= 0 && index < getCount() ? index : kNoElement;
}

/// The element that holds the value: this one, or the one it refers to. References never chain.
inline int ProgramStack::follow(int index) const
{
    if (index == kNoElement || elements_[index].type() != qol::kPtr)
        return index;
    const int target = elements_[index].asLong();
    return target >= 0 && target < getCount() && elements_[target].type() != qol::kPtr ? target : kNoElement;
}

inline void ProgramStack::push(const QolValue& value)
{
    const int used = usedBytes_ + elementBytes(value.type());
    if (used > kStackBytes)
        return execBreak(RunError::StackOverflow);
    usedBytes_ = used;
    elements_.push_back(value);
}

/// Whatever fails in a function, it cannot pop what belongs to its callers.
inline bool ProgramStack::frameHolds(int count) const
{
    return getCount() - count >= frame_.localBase;
}

/// The value that many elements below the top; null when there is none.
inline const QolValue* ProgramStack::peek(int depth) const
{
    const int index = frameHolds(depth + 1) ? follow(getCount() - 1 - depth) : kNoElement;
    return index == kNoElement ? nullptr : &elements_[index];
}

inline void ProgramStack::drop()
{
    if (!frameHolds(1))
        return;
    usedBytes_ -= elementBytes(elements_.back().type());
    elements_.pop_back();
}

/// Changes the type with the value.
inline void ProgramStack::replace(int index, QolValue value)
{
    usedBytes_ += elementBytes(value.type()) - elementBytes(elements_[index].type());
    elements_[index] = std::move(value);
    if (usedBytes_ > kStackBytes)
        execBreak(RunError::StackOverflow);
}

/// Replaces the two top elements, which must hold numbers, by another number.
inline void ProgramStack::foldNumbers(QolType base, std::int64_t number)
{
    drop();
    QolValue& top = elements_.back();
    usedBytes_ += elementBytes(base) - elementBytes(top.type());
    top.setNumber(base, number);
}

/// Assigns, through a reference too, and keeps the type.
inline bool ProgramStack::store(int index, const QolValue& value)
{
    index = follow(index);
    if (index == kNoElement)
        return false;
    QolValue& target = elements_[index];
    if (target.type() == value.type())
        target = value;
    else
        target = value.convertedTo(target.type());
    return true;
}

}  // namespace core
