#pragma once

#include "kernel/data/binding/binding.h"
#include "kernel/script/script_engine.h"
#include "shell/tests/probe/probe.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"

#include <gmock/gmock.h>

namespace shell {

/// An installation whose only screen module is the probe.
class ShellTest : public testing::Test {
protected:
    ShellTest()
    {
        probeState() = {};
        practice.writeUserFile("mod_plug.ini", "[MODULE]\nFile = nowhere.dll\nFunc = _START\n"
                                               "[MODULE]\nFile = probedesk.dll\nFunc = _START\n");
        practice.configure("Interface", "autoUpdate", "0");
        for (const char* reminder : {"RemindNoSendDoc", "RemindNoWorkDoc", "RemindNoReadDoc"})
            practice.configure("Interface", reminder, "1");
    }

    static probe::State& probeState() { return core::getFunction(probe::kLibrary, probe::kState)(); }

    /// What the probe saw since it was last asked.
    static std::vector<std::string> trace() { return std::exchange(probeState().trace, {}); }

    /// One of the shell's exports, bound as a module binds it.
    template <class Signature>
    static Signature& service(core::Export<Signature> contract)
    {
        return *core::getFunction("frontdesk.dll", contract);
    }

    void writeScript(const std::string& name, const std::string& source) const
    {
        practice.write("script.qol", source);
        const core::ProgramHandle program = core::_buildProgram(practice.storedPath("script.qol"));
        ASSERT_TRUE(program && core::_saveProgram(program.get(), practice.storedPath(name)));
    }

    test::Practice practice;
    test::ModalScript script;
};

}  // namespace shell
