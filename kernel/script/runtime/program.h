#pragma once

#include "kernel/script/runtime/interpreter.h"

namespace core {

inline constexpr std::string_view kMainFunction = "main";

/// A started program: its globals live from its `initial` functions to its `final` ones.
/// When the globals cannot be set up, none of its functions ever runs, and every call fails with that status.
class QOL_Program {
public:
    explicit QOL_Program(ProgramImage image, std::int64_t stepLimit = Interpreter::kNoStepLimit);
    ~QOL_Program();
    QOL_Program(const QOL_Program&) = delete;
    QOL_Program& operator=(const QOL_Program&) = delete;

    /// See _runProgram.
    bool runFunction(std::string_view name, DField* result, VarList* arguments);

    [[nodiscard]] ProgramStatus status() const { return status_; }
    [[nodiscard]] const ProgramImage& image() const { return image_; }
    [[nodiscard]] const ProgramStack& stack() const { return interpreter_.stack(); }

    // A script can close the view that owns it. The program is then marked, and goes when its last run has ended.
    [[nodiscard]] bool isRunning() const { return runs_ > 0; }
    [[nodiscard]] bool isAbandoned() const { return abandoned_; }
    void abandon() { abandoned_ = true; }

private:
    ProgramStatus findAndCall(std::string_view name, DField* result, VarList* arguments);
    ProgramStatus executeCall(const v_def& function, DField* result, VarList* arguments);
    ProgramStatus runHook(std::string_view name, QolValue& answer);
    void runHookGroup(std::string_view prefix);

    ProgramImage image_;
    Interpreter interpreter_;
    const ProgramStatus initialisation_;
    ProgramStatus status_;
    int runs_ = 0;
    bool abandoned_ = false;
};

/// Null unless the name is that of a function with a body.
[[nodiscard]] const v_def* findScriptFunction(VarTable& names, std::string_view name);

[[nodiscard]] std::string_view statusText(ProgramStatus status);

}  // namespace core
