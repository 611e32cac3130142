/*
 * Binds functions from two probe libraries and from the test program itself, then compares results
 * and error texts. The texts are converted to UTF-8 first, because the expected ones are written
 * in it.
 */
#include "kernel/data/binding/binding.h"

#include "platform/os/encoding.h"

#include <gtest/gtest.h>

EXPORTED int _IN_MAIN_PROGRAM()
{
    return 7;
}

namespace core {
namespace {

constexpr Export<int(int)> kProbe{"_PROBE"};
constexpr Export<int()> kBaseOnly{"_BASE_ONLY"};
constexpr Export<int()> kInMainProgram{"_IN_MAIN_PROGRAM"};

TEST(Binding, FindsALibraryByAnyOfItsNames)
{
    for (const auto* name : {"probe_plugin.dll", "PROBE_PLUGIN.ZBL", "probe_plugin", "..\\lib\\Probe_Plugin.dll"}) {
        auto* probe = getFunction(name, kProbe);
        ASSERT_TRUE(probe) << getDLLError();
        // The plugin adds its argument to the 40 that its dependency returns.
        EXPECT_EQ(probe(2), 42);
    }
    for (const auto* name : {"@MAIN", "FrontDesk.dll", "frontdesk.exe"})
        EXPECT_EQ(getFunction(name, kInMainProgram), &_IN_MAIN_PROGRAM) << name;
}

TEST(Binding, AnExportOfADependencyDoesNotCount)
{
    // The plugin can call this function, yet a lookup in the plugin must not find it.
    EXPECT_FALSE(getFunction("probe_plugin.dll", kBaseOnly));
    EXPECT_EQ(platform::toUtf8(getDLLError()), "Ошибка получения динамической функции _BASE_ONLY");
    EXPECT_FALSE(getFunction("@MAIN", kProbe));

    EXPECT_TRUE(getFunction("probe_base.dll", kBaseOnly));
    EXPECT_EQ(getDLLError(), "");
}

TEST(Binding, SaysWhyALibraryIsMissing)
{
    // This comes before the failed load, whose stored reason would otherwise be kept instead of
    // this message.
    EXPECT_FALSE(getFunction(Module{}, kProbe));
    EXPECT_EQ(platform::toUtf8(getDLLError()), "Обращение к незагруженному модулю");

    EXPECT_FALSE(getFunction("NoSuch.DLL", kProbe));
    EXPECT_EQ(platform::toUtf8(getDLLError()), "Невозможно загрузить nosuch.dll [2] [No such file or directory]");
    EXPECT_FALSE(getModule(""));
}

}  // namespace
}  // namespace core
