#include "contracts/shell_services.h"
#include "documents/printing/preview/text_export.h"
#include "documents/printing/tests/print_fixture.h"
#include "kernel/data/taskfile/simple_record.h"
#include "platform/os/file_system.h"
#include "platform/ui/desktop.h"
#include "tests/support/program_on_path.h"
#include "tests/support/qt/windows.h"
#include "view/host.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

core::SimpleRecord placement;

}  // namespace

EXPORTED core::SimpleRecord& _getLocalConfig(std::string_view /*window*/)
{
    return placement;
}
CHECK_EXPORT(contracts::kGetLocalConfig, _getLocalConfig);

namespace docdesk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Preview : public PrintTest {
protected:
    /// Plays the user in the preview, and closes it.
    void inPreview(const std::function<void(QWidget&)>& play)
    {
        script.then([play](QWidget& window) {
            play(window);
            test::clickButton(window, "Закрыть");
        });
    }

    template <class Control>
    static Control& withHint(QWidget& window, const QString& hint)
    {
        const auto controls = window.findChildren<Control*>();
        return **std::ranges::find(controls, hint, &QWidget::toolTip);
    }

    static QPixmap sheetOf(QWidget& window) { return window.findChild<QLabel*>("DisplayPage")->pixmap(); }

    /// The box around all that is drawn, in inches.
    static QRectF inkOf(const QPixmap& sheet)
    {
        const QRect pixels = QRegion(sheet.createMaskFromColor(Qt::white)).boundingRect();
        const double scale = 8.5 / sheet.width();
        return QTransform::fromScale(scale, scale).mapRect(QRectF(pixels));
    }

    printing::PdfCapture withPreview{pdf, {.skipPreview = false}};
    test::ModalScript script;
};

TEST_F(Preview, ShowsAtEveryZoomWhatItPrints)
{
    const std::string form =
        writeForm(R"(np sf "Times New Roman" 10 tx "Итого" tl 6 r "1234567890 1234567890-00" np pm 2 2 2 2 tx "3")");
    QRectF shown;
    inPreview([&](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Бланк");
        EXPECT_FALSE(test::findButton(window, "В файл")->isEnabled());
        const int fullWidth = sheetOf(window).width();
        window.findChild<QComboBox*>()->setCurrentText("60 %");
        EXPECT_NEAR(sheetOf(window).width(), fullWidth * 0.52, 1);

        window.findChild<QComboBox*>()->setCurrentText("150 %");
        EXPECT_EQ(withHint<QAbstractButton>(window, "Страница 1").accessibleName(), "Первая страница");
        auto& last = withHint<QAbstractButton>(window, "Страница 3");
        EXPECT_EQ(last.accessibleName(), "Последняя страница");
        last.click();
        withHint<QAbstractButton>(window, "Предыдущая страница").click();
        shown = inkOf(sheetOf(window));
        test::clickButton(window, "Печатать");
    });
    ASSERT_TRUE(_GENERATE_FORM(form, nullptr, {}));

    const auto printed = test::pdfPages(pdf).at(1);
    EXPECT_NEAR(shown.left(), 1, 2 * kHair);
    EXPECT_NEAR(shown.right(), 7, 2 * kHair);
    EXPECT_NEAR(printed.word("1234567890-00").right, 7, kHair);
}

TEST_F(Preview, KeepsTheTypedPageWithinTheDocument)
{
    inPreview([&](QWidget& window) {
        auto& field = withHint<QLineEdit>(window, "Текущая страница");
        for (const auto& [typed, page] :
             {std::pair{"99\n", "3"}, {"0\n", "1"}, {"x2\n", "2"}, {"\b\t", "1"}, {"99999999999\n", "1"}}) {
            field.setFocus();
            field.selectAll();
            test::typeText(typed);
            EXPECT_EQ(field.text(), page) << typed;
            EXPECT_FALSE(field.hasFocus());
        }
    });
    _GENERATE_FORM(writeForm("np np"), nullptr, {});
    EXPECT_EQ(withPreview.jobs(), 0);
    EXPECT_THAT(boxes.errors, ElementsAre(testing::StartsWith("Ошибка в странице.\n'99999999999'")));
}

TEST_F(Preview, OpensWhereItWasLeft)
{
    const std::string mainModule = wxf::getMainModule();
    wxf::setMainModule("@MAIN");
    placement = {};
    inPreview([](QWidget& window) {
        EXPECT_TRUE(window.isMaximized());
        window.showNormal();
        window.setGeometry(30, 40, 900, 500);
    });
    inPreview([](QWidget& window) {
        EXPECT_FALSE(window.isMaximized());
        EXPECT_EQ(window.size(), QSize(900, 500));
        test::saveScreenshot(window, "print_preview");
    });
    const std::string report = writeText("report.txt", "┌───────┐\n│ Отчет │\n└───────┘\n");
    _systemViewFile(report);
    EXPECT_EQ(placement.asInt("Top"), 40);
    _systemViewFile(report);
    wxf::setMainModule(mainModule);
}

TEST_F(Preview, ExportsTheTextOfTheWholeBatch)
{
    std::string rtf;
    const ui::DesktopOverride desktop([&](const QString& file, ui::DesktopVerb) {
        EXPECT_FALSE(QFile::permissions(file).testAnyFlags(QFile::ReadGroup | QFile::ReadOther));
        rtf = platform::readFile(file.toStdString()).value_or("");
        return true;
    });
    inPreview([](QWidget& window) {
        test::clickButton(window, "Word/OpenOffice");
        test::clickButton(window, "В файл");
    });
    script.then([&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        dialog.selectNameFilter("Текстовые файлы Windows (*.txt)");
        test::typeText(QString::fromStdString(folder.path("export")) + "\n");
    });

    _START_GENERATE({});
    _GENERATE_FORM(writeForm("nl"), nullptr, writeText("form.txt", "А┌Ёё№\n"));
    _ADD_GEN_FILE(writeText("text.txt", "{a`@LANDSCAPE`\\b}"));
    _STOP_GENERATE();

    EXPECT_EQ(folder.read("export.txt"), "\xC0-\xA8\xB8\xB9\r\n{a\\b}");
    EXPECT_THAT(rtf, HasSubstr("\\landscape"));
    EXPECT_THAT(rtf, testing::EndsWith("\\u1040?\\u9484?\\u1025?\\u1105?\\u8470?\\par\n\\{a\\\\b\\}}\n"));
}

TEST_F(Preview, AFailedExportSaysSo)
{
    const std::string text = folder.write("text.txt", "a\nb\r\nc\rd`x\ny`\x80");
    EXPECT_TRUE(saveTextFile(text, folder.path("dos.txt"), platform::CodePage::Dos866));
    EXPECT_EQ(folder.read("dos.txt"), "a\r\nb\r\nc\r\nd\x80");

    const test::ProgramOnPath noProgramForRtf("xdg-open", "exit 3");
    EXPECT_FALSE(saveTextFile(folder.path("missing"), folder.path("out.txt"), platform::CodePage::Dos866));
    EXPECT_FALSE(saveTextFile(text, folder.path("missing/out.txt"), platform::CodePage::Dos866));
    EXPECT_FALSE(exportToWordProcessor(text, printing::Orientation::Portrait));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка чтения данных", "Ошибка записи на диск"));
    ASSERT_THAT(boxes.messages, ElementsAre(HasSubstr("ни MS Word ни OpenOffice")));

    // The document stays where the message says, for the user to open.
    const std::string kept = boxes.messages.front().substr(boxes.messages.front().find("файл ") + strlen("файл "));
    EXPECT_THAT(platform::readFile(kept).value_or(""), testing::StartsWith("{\\rtf1"));
}

}  // namespace
}  // namespace docdesk
