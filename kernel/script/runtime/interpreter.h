#pragma once

#include "kernel/script/runtime/decoded_code.h"
#include "kernel/script/runtime/program_stack.h"
#include "kernel/script/script_engine.h"

#include <limits>
#include <span>

namespace core {

/// Runs byte code. A stack operation that finds no element is skipped; only run-time errors stop a run.
class Interpreter {
public:
    static constexpr std::int64_t kNoStepLimit = std::numeric_limits<std::int64_t>::max();

    /// The image must outlive it. After so many instructions in all, every run fails.
    Interpreter(const ProgramImage& image, std::int64_t stepLimit);

    /// Leaves the globals on the stack.
    ProgramStatus initialise();

    /// On success the arguments and the result hold what the function left in them. Either way the stack is as deep
    /// as before, and a run that was under way can go on.
    ProgramStatus call(const v_def& function, std::span<QolValue> arguments, QolValue& result);

    [[nodiscard]] const ProgramStack& stack() const { return stack_; }

private:
    class CallScope;

    void run(int step);
    [[nodiscard]] ProgramStatus takeStatus();

    void save(int first, int second);
    bool restore(int& first, int& second);
    void startArguments();
    void fixArguments();
    int leaveFunction();
    void callLibrary(int index);

    int locate(const Step& step);
    int locateIndexed(const Step& step);
    void pushCopy(int index);
    void pushReference(int index);
    void pushInt(int number);
    void popInto(int index);
    void popReferenceInto(int index);
    void popElements(int count);
    bool popTruth();
    void swapTop();
    void convertTop(QolType type);
    void negateTop();
    void applyOperator(int operation);
    bool applyToWholeNumbers(int operation);

    const VarTable& names_;
    const DecodedCode code_;
    ProgramStack stack_;
    std::vector<int> returnStack_;
    std::size_t returnFloor_ = 0;  // what lies below belongs to the runs that this one is nested in
    int nesting_ = 0;
    std::int64_t stepsLeft_;
};

}  // namespace core
