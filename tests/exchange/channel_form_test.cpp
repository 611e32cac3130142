/*
 * Fills in the channel form from the keyboard for two sections, meeting the refusal of a missing
 * address and of a port out of range, then reads the saved record back from the task.
 */
#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"
#include "view/session.h"
#include "view/views.h"

#include <gtest/gtest.h>

namespace {

TEST(ChannelForm, SavesOnlyAWholeChannel)
{
    const test::Practice practice;
    const test::LoggedIn person(practice);
    for (const auto& [section, file] : {std::pair<std::string, std::string>{"VOR", "_vor"}, {"RUVU", "_ruvu"}}) {
        test::ModalScript script;
        script.then([&](QWidget& form) {
            script.answer("Укажите адрес сервера").answer("Укажите порт");
            // Enter is refused twice before the form closes: with only a name it asks for the
            // address, and 65536 is one above the highest TCP port, so it asks for the port.
            test::typeText("Резервный\n");
            test::typeText("bank.example\t65536\n");
            test::pressKey(Qt::Key_End);
            test::typeText("\b\b\b\b\b40000");
            test::saveScreenshot(form, "channel_form");
            test::typeText("\n");
        });

        core::SimpleTask task;
        task.setRec(section);
        wxf::enableChange();
        wxf::viewDialog(task, section, account::remakePath("DATA\\" + file + ".sdm"), file + ".qlx");
        wxf::disableChange();
        EXPECT_GE(wxf::getExitWXF(), 0);
        EXPECT_EQ(task.record(section).asString("name"), "Резервный"_dos);
        EXPECT_EQ(task.record(section).asString("addr"), "bank.example");
        EXPECT_EQ(task.record(section).asInt("port"), 40000);
    }
}

}  // namespace
