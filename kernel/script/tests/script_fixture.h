/*
 * Gives script tests a scratch folder and short ways to build, save, load and run a program.
 * Sources and program bytes go through real files in that folder, and engine messages are
 * collected in messages_. Since build and load clear that list first, a null handle passed to run
 * straight afterwards is explained by its own message.
 */
#pragma once

#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "platform/os/encoding.h"
#include "tests/support/folders.h"

#include <gmock/gmock.h>

namespace core {

/// Sources, results and messages are UTF-8 here.
class ScriptFixture : public testing::Test {
protected:
    ScriptFixture()
    {
        _setProgramMessage([this](std::string_view text) { messages_.push_back(platform::toUtf8(text)); });
    }
    // The handler captures this fixture, so it must be gone before the members are destroyed.
    ~ScriptFixture() override { _setProgramMessage(nullptr); }

    ProgramHandle build(std::string_view source, std::string_view pathFile = {})
    {
        messages_.clear();
        // The compiler reads DOS text, so the UTF-8 source is converted on the way to the file.
        return _buildProgram(folder_.write("main.qol", platform::dosFromUtf8(source)), pathFile);
    }

    std::string fileOf(const ProgramHandle& program) const
    {
        // A failed save marks the test as failed but does not stop it; the messages tell why.
        EXPECT_TRUE(_saveProgram(program.get(), folder_.path("saved.qlx"))) << testing::PrintToString(messages_);
        return folder_.read("saved.qlx");
    }

    ProgramHandle load(std::string_view bytes)
    {
        messages_.clear();
        return _loadProgram(folder_.write("loaded.qlx", bytes));
    }

    /// The function's result, or else what went wrong.
    std::string run(const ProgramHandle& program, std::string_view function = "main",
                    VarList* arguments = nullptr) const
    {
        // Lets a test compare a failed build or load in the same way as a result.
        if (!program)
            return lastMessage();
        DField result(FT_STRING);
        const bool succeeded = _runProgram(program.get(), function, &result, arguments);
        return platform::toUtf8(succeeded ? result.asString() : _getRunError(program.get()));
    }

    std::string lastMessage() const { return messages_.empty() ? "no message" : messages_.back(); }

    test::TempFolder folder_;
    std::vector<std::string> messages_;
};

}  // namespace core
