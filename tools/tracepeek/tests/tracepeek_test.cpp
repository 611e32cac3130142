/*
 * Drives the window from start to finish in a temporary folder that gets a freshly compiled form
 * and a log in the DOS code page. One helper expects success and returns the report's text; the
 * other expects a message box and a window that stays open after it.
 */
#include "platform/os/encoding.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"
#include "tools/stencilc/compiler.h"
#include "tools/tracepeek/totals_window.h"

#include <gmock/gmock.h>

namespace tracepeek {
namespace {

// The markers in each row make an empty value visible, as in "error |||c'd".
constexpr char kForm[] = "#table '1 (n, s);\nchecked @n@ @s@\n#table '2 (n, s);\nrejected @n@ @s@\n"
                         "#table '3 (i, d, s, t);\nerror @i@|@d@|@s@|@t@\n#table '4 (n, s);\ntotal @n@ @s@\n"
                         "#table '5 ();\nall well\n#table '6 (n, s);\ncorrected @n@ @s@\n"
                         "#table '7 (i, d, s, t);\nreplaced @i@|@d@|@s@|@t@\n#end";

class Tracepeek : public testing::Test {
protected:
    void installForm() const { folder_.write("DATA/imp_log.sds", encode(stencilc::compileScript(kForm))); }

    std::string reportOf(std::string_view log) const
    {
        installForm();
        folder_.write("import.log", platform::dosFromUtf8(log));
        TForm16 window(folder_.path());
        EXPECT_EQ(window.exec(), QDialog::Accepted);
        EXPECT_FALSE(folder_.exists("import.log"));
        return folder_.read("import1.log");
    }

    void expectRefusal(const QString& message) const
    {
        bool answered = false;
        // The script is set up before the window is shown, because the message box blocks its
        // caller until something closes it.
        test::ModalScript script;
        script.then([&](QWidget& box) {
            EXPECT_TRUE(test::labelsOf(box).contains(message)) << test::labelsOf(box);
            box.close();
            answered = true;
        });
        TForm16 window(folder_.path());
        window.show();
        EXPECT_TRUE(test::waitUntil([&] { return answered; }));
        EXPECT_TRUE(window.isVisible());
        test::saveScreenshot(window, "tracepeek");
    }

    test::TempFolder folder_;
};

TEST_F(Tracepeek, AnEmptyLogIsAllWell)
{
    EXPECT_EQ(reportOf(""), "checked 0 0.00\r\nall well\r\n");
}

TEST_F(Tracepeek, ListsCorrectionsAndErrorsByDocument)
{
    // The checked sum is 100 + 1000.50 + 0.01 = 1100.51, as 0.019 is cut to 0.01 and not rounded.
    // Document 007 has two errors but is rejected once, so its 1000.50 counts once in 1000.51, and
    // its second row leaves the first three texts empty. The last line is recognised without a
    // line break.
    EXPECT_EQ(reportOf("Поручение N 1 на сумму 100\r\nДокумент импортирован\r\n"
                       "Поручение N 007 на сумму 1000.5\r\nЗамена при импорте 'a\r\n"
                       "Ошибка при импорте 'b\r\nОшибка при импорте 'c'd\r\nОшибки при импорте\r\n"
                       "Поручение N 8/A\r\nна сумму 0.019\r\nОшибка при импорте 'e\r\nОшибки при импорте"),
              "checked 3 1,100.51\r\n"
              "corrected 1 1,000.50\r\nreplaced 1|7|1,000=50|a\r\ntotal 1 1,000.50\r\n"
              "rejected 2 1,000.51\r\nerror 1|7|1,000=50|b\r\nerror |||c'd\r\nerror 2|8/A|0=01|e\r\n"
              "total 2 1,000.51\r\n");
}

TEST_F(Tracepeek, KeepsTheLogWhenThereIsNoReport)
{
    // The stages follow the order in which the window meets its files, and each supplies what the
    // one before lacked.
    expectRefusal("import.log");
    folder_.write("import.log", "на сумму 1234.5\nОшибки при импорте"_dos);
    expectRefusal("Не найден файл формы");
    installForm();
    // Writing a file below this name makes a folder of it, so the report cannot be created there.
    folder_.write("import1.log/in the way", "");
    expectRefusal("Невозможно создать файл отчета");
    EXPECT_TRUE(folder_.exists("import.log"));
}

}  // namespace
}  // namespace tracepeek
