#pragma once

#include "kernel/script/runtime/qol_value.h"

#include <vector>

namespace core {

/// Where an element lies. In byte code it is one 32-bit word, the offset in the low half.
struct stackAddr {
    enum Kind : std::uint16_t { kAbsolute = 0, kGlobal = 1, kLocal = 2, kArgs = 3 };

    std::int16_t offset = 0;
    Kind kind = kAbsolute;

    [[nodiscard]] static constexpr stackAddr fromWord(std::int32_t word)
    {
        return {static_cast<std::int16_t>(word), static_cast<Kind>(word >> 16)};
    }
    [[nodiscard]] constexpr std::int32_t word() const { return kind << 16 | static_cast<std::uint16_t>(offset); }
};

enum class RunError { SystemFault = 0, UnknownCode = 1, StackOverflow = 2, TypeMismatch = 3, NoMemory = 4 };

[[nodiscard]] std::string_view runErrorText(RunError error);

/// The memory of one program: its globals and, above them, the frames of the running functions.
/// A library function reads its arguments and leaves its result here; ScriptLibrary writes that code for it.
class ProgramStack {
public:
    /// The argument number of the result.
    static constexpr int kResultSlot = -1;

    /// Every argument of the running call, declared or not.
    [[nodiscard]] int getParamCount() const { return frame_.parameterCount; }

    /// The int 0 when there is no such argument.
    [[nodiscard]] QolValue getParam(int index) const;

    /// Converts the value to the argument's type. Through a reference it changes the caller's variable.
    bool setParam(int index, const QolValue& value);

    /// Only for a function that is declared with a result: another has no slot for one.
    bool returnValue(const QolValue& value) { return setParam(kResultSlot, value); }

    /// The absolute offset of the argument, or of the variable that it refers to; -1 when there is none.
    [[nodiscard]] int getParamAddr(int index) const;
    bool setParamAddr(stackAddr address, const QolValue& value);
    [[nodiscard]] std::optional<QolValue> getAddrValue(stackAddr address) const;

    /// Reports the error and fails the run of this program as soon as control returns to it.
    void execBreak(RunError error);

    /// The number of elements.
    [[nodiscard]] int getCount() const { return static_cast<int>(elements_.size()); }

private:
    friend class Interpreter;

    static constexpr int kNoElement = -1;

    struct Frame {
        int argumentBase = 0;
        int argumentStart = 0;
        int localBase = 0;
        int parameterCount = 0;
    };

    // The interpreter's side is in stack_access.h.
    [[nodiscard]] inline int indexOf(stackAddr address) const;
    [[nodiscard]] inline int follow(int index) const;
    inline void push(const QolValue& value);
    [[nodiscard]] inline bool frameHolds(int count) const;
    [[nodiscard]] inline const QolValue* peek(int depth) const;
    inline void drop();
    inline void replace(int index, QolValue value);
    inline void foldNumbers(QolType base, std::int64_t number);
    inline bool store(int index, const QolValue& value);

    std::vector<QolValue> elements_;
    int usedBytes_ = 0;
    Frame frame_;
    std::optional<RunError> error_;
};

}  // namespace core
