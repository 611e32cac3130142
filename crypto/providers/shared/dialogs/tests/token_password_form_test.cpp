#include "crypto/providers/shared/dialogs/token_password_form.h"
#include "tests/support/qt/windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace providers {
namespace {

TEST(TokenPasswordForm, AskedFromAWorkerShowsOnTheInterfaceThreadAndAnswersIt)
{
    std::atomic<bool> done = false;
    std::optional<std::string> pin;
    test::ModalScript script;
    script.then([](QWidget& form) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        EXPECT_EQ(form.windowTitle(), "Ввод пароля для доступа к eToken");
        EXPECT_EQ(test::labelsOf(form), "Пароль");
        auto* edit = form.findChild<QLineEdit*>("Edit1");
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        test::typeText("пин-код 1234");
        EXPECT_EQ(edit->displayText(), QString(12, '#'));
        test::saveScreenshot(form, "token-pin");
        test::typeText("\n");
    });
    script.then([](QWidget&) { test::clickButton(*QApplication::activeModalWidget(), "Отмена"); });

    std::thread session([&] {
        pin = tokenPinFromUser();
        done = true;
    });
    const bool answered = test::waitUntil([&] { return done.load(); });
    session.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(pin, "пин-код 1234"_win.bytes()) << "the typed bytes, in cp1251";

    EXPECT_FALSE(askTokenPassword()) << "Cancel";
}

}  // namespace
}  // namespace providers
