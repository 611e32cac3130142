/*
 * Drives the module through its exported functions, as a caller of the library would, and checks
 * windows, boxes, settings and queue. A test builds an answer, puts it into the queue with
 * receive() and shows it with open(), which returns only when the window has closed. What happens
 * inside a window is therefore handed to script before the call that opens it, and the steps are
 * used up in the order of the windows. Two helpers, OpenedFiles and SilentPipes, catch files that
 * a page made the viewer touch even when nothing of them is drawn.
 */
#include "account/user.h"
#include "contracts/document_type.h"
#include "enrol/reply/tests/answer_fixture.h"
#include "enrol/reply/window/help_view.h"
#include "tests/support/qt/windows.h"
#include "view/host.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace enrolreply {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kModule = "enrolreply.dll";

/// The files of a folder that something opened while it lived, by name.
class OpenedFiles {
public:
    // Without IN_NONBLOCK the last read in names() would wait for the next event instead of ending
    // the loop.
    explicit OpenedFiles(const std::string& folder) : watch_(inotify_init1(IN_NONBLOCK))
    {
        // The watch covers the files directly in the folder, not those of its subfolders. A failed
        // inotify_init1 shows up here too, as a bad descriptor.
        EXPECT_GE(inotify_add_watch(watch_, folder.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~OpenedFiles() { close(watch_); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    // Reading takes the events out of the queue, so a second call returns only what was opened
    // since the first.
    [[nodiscard]] std::set<std::string> names() const
    {
        std::set<std::string> opened;
        // The records are read in place through a cast pointer, hence the alignment.
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = read(watch_, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < got;) {
                // A read returns whole records, one behind the other, each a fixed header and a
                // name of len bytes.
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                // An event on the folder itself carries no name.
                if (event->len > 0)
                    opened.insert(event->name);
                // len includes the padding after the name: "secret.png" takes 16 bytes with its
                // zeros, so the next record starts 16 + 16 = 32 bytes further on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return opened;
    }

private:
    int watch_;
};

/// Named pipes that nothing writes to: a reader of one would wait for ever. While it lives, it looks for a reader
/// and lets it go with an empty pipe, so that a test that opened one fails instead of hanging.
class SilentPipes {
public:
    // The pipes are made before the thread starts, so that the watchdog never looks for one that
    // is not there yet.
    explicit SilentPipes(std::vector<std::string> paths) : paths_(std::move(paths))
    {
        for (const std::string& path : paths_)
            EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
        watchdog_ = std::thread([this] { watch(); });
    }
    ~SilentPipes()
    {
        {
            // Set under the lock, so the change cannot fall between the watchdog's test of done_
            // and its going to sleep, where the wake-up would be lost.
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        woken_.notify_all();
        // The thread uses the other members, so it must have ended before they are destroyed.
        watchdog_.join();
    }
    SilentPipes(const SilentPipes&) = delete;
    SilentPipes& operator=(const SilentPipes&) = delete;

    /// The pipes that some reader opened.
    [[nodiscard]] std::set<std::string> opened()
    {
        // The watchdog may be adding a name at this moment.
        const std::lock_guard lock(mutex_);
        return opened_;
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        // The lock is given up during each wait of 50 ms and held while the pipes are tried, so
        // opened_ changes only under it. The wait returns true, and the loop ends, once done_ is
        // set.
        while (!woken_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; }))
            for (const std::string& path : paths_)
                // Opening the writing end without waiting succeeds only while a reader holds the pipe open.
                if (const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) {
                    // The name is noted before the writer is closed. Opening the writing end
                    // releases a reader stuck in open, and closing it gives that reader the end of
                    // the file.
                    opened_.insert(std::filesystem::path(path).filename());
                    ::close(writer);
                }
    }

    std::vector<std::string> paths_;
    // Guards done_ and opened_; paths_ does not change after construction.
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::set<std::string> opened_;
    // Started in the body of the constructor, when all the members that it uses exist.
    std::thread watchdog_;
};

/// A square of one colour, as PNG.
QByteArray squareOf(QColor colour, int side)
{
    QImage square(side, side, QImage::Format_RGB32);
    square.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    // QImage saves into a device that is open for writing; the bytes land in png.
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");
    return png;
}

/// Whether any pixel of the picture is close to the colour.
bool shows(const QImage& picture, QColor colour)
{
    // Allowed in each channel, so that smoothing or scaling does not hide a colour. A difference
    // of 39 passes and 40 does not; pure green and white are 255 apart in red, so a white page is
    // not taken for a green picture.
    constexpr int kNear = 40;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < kNear && std::abs(pixel.green() - colour.green()) < kNear &&
                std::abs(pixel.blue() - colour.blue()) < kNear)
                return true;
        }
    return false;
}

/// A picture of the largest size that a page may show, in one colour, as a PNG of one bit a pixel: a few hundred bytes.
QByteArray largestPictureOf(QColor colour)
{
    constexpr int kSide = 2048;
    QImage picture(kSide, kSide, QImage::Format_Mono);
    // Both entries of the table get the same colour, so the picture has it whatever the bits say.
    picture.setColorTable({colour.rgb(), colour.rgb()});
    // 2048 x 2048 equal bits are 4,194,304 pixels and half a megabyte unpacked, which PNG packs
    // into very little.
    picture.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

std::string repeated(std::string_view piece, int times)
{
    // Joins the copies without a separator; zero times gives an empty string.
    std::string page;
    for (int time = 0; time < times; ++time)
        page += piece;
    return page;
}

/// Tables inside tables: seven of a cell "a" and a cell that holds the next, around one of the cells given.
std::string tablesAround(const std::string& cells)
{
    // With the innermost table the depth is eight. In plain text the seven outer cells come first,
    // which is why the expected texts begin with "aaaaaaa".
    return repeated("<table border=1><tr><td>a</td><td>", 7) + "<table border=1><tr>" + cells + "</tr></table>" +
           repeated("</td></tr></table>", 7);
}

constexpr QChar kBreak(0x200B);  // the invisible break opportunity that the view puts into a long run

/// The longest run of letters that a line cannot break, as a line breaks at white space.
qsizetype longestRunIn(const QString& text)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : text) {
        // White space and the invisible break both end a run: "ab cde" gives 2, then 3, and the
        // result is 3.
        run = c.isSpace() || c == kBreak ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

/// How deep the tables of a frame are nested.
int tableDepthIn(const QTextFrame& frame)
{
    int deepest = 0;
    // A frame that is no table adds nothing itself but is still searched. A table in a cell of
    // another table gives 2, a document without tables 0.
    for (const QTextFrame* child : frame.childFrames())
        deepest = std::max(deepest, tableDepthIn(*child) + (qobject_cast<const QTextTable*>(child) ? 1 : 0));
    return deepest;
}

/// All of a document, drawn at once, whatever part of it the pane scrolls to.
QImage drawn(QTextDocument& document)
{
    // An empty document may have no size, and a painter cannot work on an image without pixels;
    // hence at least 1 x 1.
    QImage canvas(document.size().toSize().expandedTo({1, 1}), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, which could pass for one of the colours looked for.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    document.drawContents(&painter);
    return canvas;
}

// Adds to the fixture what it takes to call the module: the lookup of its functions, the opening
// of an answer and a script for its windows.
class Hooks : public AnswerTest {
protected:
    Hooks()
    {
        wxf::setMainModule("frontdesk.dll");
        // Routed to the module like the other answers, although the module has no treatment for
        // it: this is the unknown type of the tests below.
        addType({{"TYPE", "274"}, {"TNAME", "ANSWER274"}, {"STAT", "0"}, {"DLL", "enrolreply.dll"}});
    }

    // Looks the function up by its contract in the module. When it is not found, the loader's own
    // message becomes the failure of the test, instead of a call through a null pointer.
    template <class Signature>
    static Signature& hook(core::Export<Signature> contract)
    {
        auto* function = core::getFunction(kModule, contract);
        if (!function)
            throw std::runtime_error(platform::toUtf8(core::getDLLError()));
        return *function;
    }

    // Takes a bare file name, as receive() returns it; the receive folder is passed separately.
    // The description given here is the one that the question about the bank's signature quotes.
    static contracts::ShowResult open(int type, std::string_view name)
    {
        return hook(contracts::kShowTask)(type, name, account::getRecievePath(), "Ответ банка"_dos, true);
    }

    /// The quick-view lines of a received answer, in UTF-8.
    std::vector<std::string> quickView(const std::vector<Entry>& entries, int type)
    {
        // The file goes through the queue first, because the quick view gets the queue's table as
        // well as the path.
        const std::string name = receive(answerOf(entries), type);
        std::vector<std::string> lines;
        EXPECT_TRUE(
            hook(contracts::kQuickView)(queue(account::QueueBase::Incoming), folder.path(kReceive + name), true, 0,
                                        [&](std::string_view line) { lines.push_back(platform::toUtf8(line)); }));
        return lines;
    }

    /// Presses a button of the window that has no caption, only a hint.
    static void clickHinted(QWidget& window, const QString& hint)
    {
        // Such a button cannot be found by its caption, so the hint identifies it.
        for (QToolButton* button : window.findChildren<QToolButton*>())
            if (button->toolTip() == hint)
                return button->click();
        // Reported without an exception, so the rest of the step still runs and can close the
        // window.
        ADD_FAILURE() << "no button " << hint;
    }

    // An answer whose letter lists three certificates but which brings only the first of them,
    // own.pem. The page must stay the last entry: the tests that need another page overwrite
    // entries.back().
    [[nodiscard]] std::vector<Entry> threeCertificates() const
    {
        return {letter({{"Директор", "own.pem", 1}, {"Бухгалтер", "second.pem", 2}, {"Оператор", "third.pem", 3}}),
                {"own.pem", ownCertificate},
                {"bank.pem", bankCertificate},
                {"cacert.pem", authorityPem()},
                {"help.html", platform::winFromUtf8("<h3>Переход на новую систему шифрования</h3>"
                                                    "<p>Установите сертификаты, затем сообщите о готовности.</p>"
                                                    "<p><a href=\"file:///etc\">Подробнее</a></p>")
                                  .bytes()}};
    }

    test::ModalScript script;
};

TEST_F(Hooks, DescribeEachAnswerInTheQuickView)
{
    // The letter comes alone, without a.pem and b.pem: the names in the quick view are those of
    // the letter, not of the certificates.
    const std::vector<Entry> letterOfTwo{letter({{"Директор", "a.pem", 1}, {"Бухгалтер", "b.pem", 2}})};
    EXPECT_THAT(quickView(threeCertificates(), 269),
                ElementsAre("Данные для перехода на новую систему шифрования", "Содержит сертификаты:", "Директор",
                            "Бухгалтер", "Оператор"));
    // A user's certificate is described by one name only, here the second of the two listed,
    // whereas the other types with a letter list them all.
    EXPECT_THAT(quickView(letterOfTwo, 267),
                ElementsAre("Сертификат открытого ключа подписи", "Наименование - Бухгалтер"));
    EXPECT_THAT(quickView(letterOfTwo, 271), ElementsAre("Данные для подключения новой организации",
                                                         "Содержит сертификаты:", "Директор", "Бухгалтер"));
    // These three types get a file without entries: their line depends on the type alone.
    EXPECT_THAT(quickView({}, 272), ElementsAre("Подтверждение перехода на новую систему шифрования."));
    EXPECT_THAT(quickView({}, 273), ElementsAre("Сигнал перехода на новую систему шифрования"));
    EXPECT_THAT(quickView({}, 275), ElementsAre("Обновление сертификата банка"));
    EXPECT_THAT(quickView(letterOfTwo, 274), ElementsAre("???"));
}

TEST_F(Hooks, LetNothingThatTheDescriptionThrowsOutOfTheLibrary)
{
    const std::string name = receive(answerOf(threeCertificates()), 269);
    // Stands for a caller whose list cannot take another line. It throws in the middle of the
    // library's work, and the hook must turn that into false and a box with the text of the
    // exception.
    const auto overflowing = [](std::string_view) -> void { throw std::length_error("Список строк переполнен"); };
    EXPECT_FALSE(hook(contracts::kQuickView)(queue(account::QueueBase::Incoming), folder.path(kReceive + name), true, 0,
                                             overflowing));
    EXPECT_THAT(boxes.errors, ElementsAre("Список строк переполнен"));
}

TEST_F(Hooks, OpenNeitherTheReadinessMessageNorAnUnknownAnswer)
{
    // The file does not exist, yet the only message for this type is that it cannot be edited: the
    // refusal does not depend on reading the file.
    EXPECT_EQ(open(272, "missing.dat"), contracts::ShowResult::Failed);
    EXPECT_EQ(open(274, receive(answerOf({}), 274)), contracts::ShowResult::Failed);
    // Without a name there is nothing to read, so applySwitchSignal ends with its message about
    // the file.
    EXPECT_EQ(open(273, ""), contracts::ShowResult::Failed);
    EXPECT_THAT(boxes.messages, ElementsAre("Документ нельзя редактировать."));
    EXPECT_THAT(boxes.errors,
                ElementsAre("Обработка данного запроса не реализована !", "Ошибка отрытия файла запроса"));
}

TEST_F(Hooks, ApplyASwitchSignalFromTheBankAtOnce)
{
    // The signal is applied only where the settings have an IP or a VOR section; this one also
    // gives the old address to compare with.
    setSetting("VOR", "addr", "127.0.0.1");
    const std::string text = platform::dosFromUtf8("[Host]\r\nHOST = 127.0.0.2\r\nPORT = 6000\r\nNAME = Новый\r\n");
    // Left undecoded, so the signal does not count as the bank's, and the address stays as it was.
    open(273, receive(text, 273, false));
    boxes.answers = {0};
    EXPECT_EQ(account::settingText("VOR", "addr"), "127.0.0.1");

    // Decoded and without the mark of a lacking signature: applied with no further question, which
    // is why one question is expected in the end.
    open(273, receive(text, 273));
    EXPECT_EQ(account::settingText("VOR", "addr"), "127.0.0.2");
    // The address was checked in memory; the port is checked in the saved file, so the change must
    // have reached both.
    EXPECT_EQ(savedSettings().record("VOR").asString("port"), "6000");
    EXPECT_THAT(boxes.questions, ElementsAre("Документ 'Ответ банка' подписан не банком\nПродолжать ?"));
}

TEST_F(Hooks, OpenTheCipherSwitchAndQueueTheReadinessMessage)
{
    const std::string name = receive(answerOf(threeCertificates()), 269);
    script.then([this](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Данные для перехода на новую систему шифрования");
        auto* certificates = window.findChild<QTableView*>("certificates");
        ASSERT_EQ(certificates->model()->rowCount(), 3);
        // The window opens with the last certificate selected. That is third.pem, which the answer
        // does not contain, so its list of fields is empty.
        EXPECT_EQ(certificates->currentIndex().row(), 2);
        EXPECT_EQ(window.findChild<QTableView*>("fields")->model()->rowCount(), 0);  // not in the answer

        // The first row is own.pem, the one listed certificate that came with the answer.
        certificates->setCurrentIndex(certificates->model()->index(0, 0));
        EXPECT_GT(window.findChild<QTableView*>("fields")->model()->rowCount(), 5);
        test::saveScreenshot(window, "enrolreply-cipher-switch");
        // The question offers Yes, which Enter presses, and Cancel, which Escape presses and which queues nothing.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            // Handed over before the click, because the click returns only after the question has
            // been closed.
            script.then([key](QWidget& question) {
                EXPECT_THAT(test::labelsOf(question).toStdString(), testing::HasSubstr("о готовности к подключению"));
                ASSERT_NE(test::findButton(question, "Да"), nullptr);
                ASSERT_NE(test::findButton(question, "Отмена"), nullptr);
                EXPECT_EQ(test::findButton(question, "Нет"), nullptr);
                test::saveScreenshot(question, "enrolreply-readiness-question");
                test::pressKey(key);
            });
            test::clickButton(window, "Сообщить о готовности к подключению");
        }
        test::clickButton(window, "Выход");
    });
    open(269, name);
    // One row in all: the cancelled question queued nothing and the confirmed one queued a single
    // message.
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("272"));
    EXPECT_THAT(boxes.errors, ElementsAre("Не удалось извлечь сертификат."));  // of the third, which it lacks
}

TEST_F(Hooks, ReplaceTheSettingsOfAnUnsignedNewOrganisationOnlyOnTheUsersWord)
{
    // applyNewOrganisation stops with an error when it cannot open this file. Its one rule
    // concerns a section that the checks below do not look at.
    writeText(kData + "enrolreply.ini", "[Section]\nNAME = SetMod\nTYPE = ALL\n");
    // The value to watch: sealalpha.dll before, sealbeta.dll in the bank's file. It tells which
    // settings are in force.
    setSetting("Interface", "CODE_DLL", "sealalpha.dll");
    const std::string text =
        answerOf({letter({{"Директор", "own.pem", 1}}),
                  {"own.pem", ownCertificate},
                  {"cacert.pem", authorityPem()},
                  {"zbr.ini", platform::dosFromUtf8("[SetPlat]\r\nNAME_PLAT = Новая\r\n\r\n"
                                                    "[Interface]\r\nCODE_DLL = sealbeta.dll\r\n")}});
    const std::string notFromBank = "Документ 'Ответ банка' подписан не банком\nПродолжать ?";
    // The accepted case comes last, since it replaces the settings that the refused ones must find
    // unchanged.
    const struct {
        bool marked;
        bool goOn;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const auto& [marked, goOn] : cases) {
        SCOPED_TRACE(testing::Message() << marked << goOn);
        const std::string before = folder.read(kUser + "zbr.ini");
        // An answer fails to count as the bank's in two ways: it was decoded and carries the mark,
        // or it was not decoded at all.
        const std::string name = marked ? receive(text + foreignMark(), 271) : receive(text, 271, false);
        boxes.clear();
        // 1 lets the operation go on, 0 stops it.
        boxes.answers = {goOn ? 1 : 0};
        // goOn gets a variable of its own in the lambda: before C++20 a structured binding cannot
        // be captured directly.
        script.then([this, goOn = goOn](QWidget& window) {
            // The second question, a window and not a box, is expected only after the first has
            // been answered with 1.
            if (goOn)
                script.then([](QWidget& question) {
                    EXPECT_THAT(test::labelsOf(question).toStdString(),
                                testing::HasSubstr("установку параметров новой организации"));
                    test::clickButton(question, "Да");
                });
            test::clickButton(window, "Выполнить процедуру подключения");
            // The window may already have closed after a successful change. If it has not, it must
            // be closed here, or open() would not return.
            if (window.isVisible())
                test::clickButton(window, "Выход");
        });
        open(271, name);
        if (!goOn) {
            EXPECT_THAT(boxes.questions, ElementsAre(notFromBank));
            // The whole file is compared, not one value: a refusal must not even rewrite it. The
            // next check does the same for the settings in memory.
            EXPECT_EQ(folder.read(kUser + "zbr.ini"), before);
            EXPECT_EQ(account::settingText("Interface", "CODE_DLL"), "sealalpha.dll");
            continue;
        }
        EXPECT_THAT(boxes.questions, ElementsAre(notFromBank));
        EXPECT_EQ(savedSettings().record("Interface").asString("CODE_DLL"), "sealbeta.dll");
        EXPECT_EQ(savedSettings().record("SetPlat").asString("NAME_PLAT"), "Новая"_dos);
    }
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Hooks, ShowTheBanksPageWithItsOwnPicturesOnlyAndOpenNothingThatItNames)
{
    // Each colour stands for one source: green must appear, magenta must not. They differ by 255
    // in every channel, so shows() cannot confuse them.
    const QColor own = Qt::green;  // embedded in the page
    const QColor local = Qt::magenta;
    const std::string picture = folder.write("secret.png", squareOf(local, 24).toStdString());
    // Each pipe waits behind a different way of naming a file: a picture, a linked sheet, an
    // import inside a sheet and a picture inside a vector picture.
    SilentPipes pipes(
        {folder.path("pipe.png"), folder.path("pipe.css"), folder.path("import.css"), folder.path("vector.png")});
    // A vector picture names a picture of its own, which its reader would open as soon as it is asked its size.
    const QByteArray vector = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                              " width=\"24\" height=\"24\"><image width=\"24\" height=\"24\" xlink:href=\"" +
                              QFile::encodeName(QString::fromStdString(folder.path("vector.png"))) + "\"/></svg>";
    const QString fileUrl = QUrl::fromLocalFile(QString::fromStdString(picture)).toString();
    // The same picture is named in three ways, by URL, by full path and by a path from the working
    // folder, since a reader may resolve each of them differently.
    const QString relative =
        QString::fromStdString(std::filesystem::relative(picture, std::filesystem::current_path()).string());
    // Every route by which markup can ask for a file or an address: backgrounds of page, table and
    // cell, pictures, sheets, a web address and a resource. The vector picture comes twice, once
    // under its own type and once labelled as PNG, so that the label alone cannot decide how it is
    // read.
    const QString page =
        "<html><head><link rel=\"stylesheet\" href=\"" +
        QUrl::fromLocalFile(QString::fromStdString(folder.path("pipe.css"))).toString() + "\"><style>@import url(\"" +
        QUrl::fromLocalFile(QString::fromStdString(folder.path("import.css"))).toString() +
        "\");</style></head><body background=\"" + fileUrl +
        "\"><p>Установите сертификат "
        "<img src=\"data:image/png;base64," +
        squareOf(own, 24).toBase64() + "\"> " + "<img src=\"" + fileUrl + "\"> <img src=\"" +
        QString::fromStdString(picture) + "\" width=\"30\"> <img src=\"" + relative + "\"> <img src=\"" +
        QUrl::fromLocalFile(QString::fromStdString(folder.path("pipe.png"))).toString() +
        "\"></p><table background=\"" + fileUrl + "\"><tr><td style=\"background-image: url(" + fileUrl +
        ")\">затем сообщите о готовности.</td></tr></table>"
        "<p><img src=\"https://bank.invalid/logo.png\"><img src=\"qrc:/icons/app.png\"><img "
        "src=\"data:image/svg+xml;base64," +
        vector.toBase64() + "\"><img src=\"data:image/png;base64," + vector.toBase64() + "\"></p></body></html>";
    std::vector<Entry> entries = threeCertificates();
    // Takes the place of help.html, the last entry, in the Windows encoding.
    entries.back().second = platform::winFromUtf8(page.toStdString()).bytes();
    const std::string name = receive(answerOf(entries), 269);
    // Created only now, so that the test's own writing of the picture is not counted. The picture
    // lies directly in the watched folder.
    const OpenedFiles opened(folder.path());

    script.then([&](QWidget& window) {
        auto* help = window.findChild<QTextBrowser*>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_THAT(help->toPlainText().toStdString(), testing::HasSubstr("затем сообщите о готовности."));
        test::saveScreenshot(window, "enrolreply-hostile-help");
        // The pane shows what the user sees at first; the whole document also covers what he would
        // have to scroll to.
        const QImage pane = help->viewport()->grab().toImage();
        const QImage whole = drawn(*help->document());
        EXPECT_TRUE(shows(pane, own));
        EXPECT_TRUE(shows(whole, own));
        EXPECT_FALSE(shows(pane, local));
        EXPECT_FALSE(shows(whole, local));
        test::clickButton(window, "Выход");
    });
    open(269, name);
    // A file can be read without being drawn, so the colours are not enough: no pipe may have
    // found a reader, and the picture may not have been opened.
    EXPECT_THAT(pipes.opened(), IsEmpty());
    EXPECT_THAT(opened.names(), testing::Not(testing::Contains("secret.png")));
}

TEST_F(Hooks, CutABanksPageBeyondItsLimit)
{
    std::vector<Entry> entries = threeCertificates();
    // 1007 bytes with its tags. The flood passes 4 MiB after 4166 of them, which would be over
    // four million letters if all were shown.
    const std::string paragraph = "<p>" + std::string(1000, 'a') + "</p>";
    std::string flood;
    while (flood.size() < 4 * 1024 * 1024)
        flood += paragraph;
    // One word before the flood and one behind it show at which end the page was cut.
    entries.back().second = "<p>начало</p>"_win.bytes() + flood + "<p>конец</p>"_win.bytes();
    script.then([&](QWidget& window) {
        const QString shown = window.findChild<QTextBrowser*>()->toPlainText();
        EXPECT_TRUE(shown.startsWith("начало"));
        EXPECT_FALSE(shown.contains("конец"));
        // Far below the letters of the flood, so the cut has taken most of it and not just the
        // last word.
        EXPECT_LT(shown.size(), 1024 * 1024);
        test::clickButton(window, "Выход");
    });
    open(269, receive(answerOf(entries), 269));
}

TEST_F(Hooks, ShowAPageThatWouldTakeAgesToLayOutAsItsText)
{
    // Each table inside a table doubles the time of the layout; every element adds to the reading of all. The HTML
    // reader takes white space after "<" and either case, so no spelling of the markup may get past the limits.
    // Within them, a few cells or letters eight tables deep weigh as much as a long page. The bare text has no run
    // that a line cannot break either.
    const std::string xs = repeated("x", 40'000);
    const std::string ws = repeated("w", 5000);
    // White space between two tags belongs to the bare text, white space inside a tag does not: a
    // tab after "<" vanishes, while the one between table and tr stays, once in each of the 12
    // repetitions.
    const struct {
        std::string markup;
        std::string bare;  ///< of the markup; the page goes on with "Установите сертификат"
        std::string_view why;
    } cases[] = {
        {repeated("<table><tr><td>", 40), "", "tables"},
        {repeated("< table border=1>< tr>< td>", 20), "", "tables after a blank"},
        {repeated("<\ttable>\t<\ttr><\ttd>", 12), repeated("\t", 12), "tables after a tab"},
        {repeated("<\n TABLE\n>\n<\nTR><\nTD>", 12), repeated("\n", 12), "tables in upper case after a new line"},
        {repeated("<table><tr><td>x< /td>< /tr>< /table>", 4) + repeated("<table><tr><td>", 9), "xxxx",
         "tables closed after a blank"},
        {repeated("<b>", 60'000), "", "nested elements"},
        {repeated("< b>", 60'000), "", "nested elements after a blank"},
        {repeated("< p>x", 40'000), xs, "paragraphs after a blank"},
        {"<pre>" + repeated("x\n", 3000), repeated("x\n", 3000), "lines of one element"},
        {tablesAround(repeated("<td>xx yy</td>", 100)), "aaaaaaa" + repeated("xx yy", 100), "cells eight tables deep"},
        {tablesAround("<td>" + repeated("xx yy ", 1000) + "</td>"), "aaaaaaa" + repeated("xx yy ", 1000),
         "letters eight tables deep"},
        {repeated("<b>", 3000) + ws, ws, "a long run behind many elements"},
    };
    for (const auto& [markup, bare, why] : cases) {
        SCOPED_TRACE(why);
        std::vector<Entry> entries = threeCertificates();
        entries.back().second = markup + "Установите сертификат"_win.bytes();
        const std::string expected = bare + "Установите сертификат";
        script.then([&](QWidget& window) {
            const QTextDocument& shown = *window.findChild<QTextBrowser*>()->document();
            // The view adds its invisible breaks to long runs, so they are taken out before the
            // texts are compared, but left in for the length of the runs.
            EXPECT_EQ(QString(shown.toPlainText()).remove(kBreak).toStdString(), expected);
            EXPECT_LE(longestRunIn(shown.toPlainText()), HelpView::kLongestRun);
            // The text as it stands: no table, no preformatted line, no bold letter.
            EXPECT_THAT(shown.rootFrame()->childFrames(), IsEmpty());
            for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
                // Preformatted text would set this on its blocks. ASSERT leaves the step at the
                // first wrong block, where EXPECT could report thousands.
                ASSERT_FALSE(block.blockFormat().nonBreakableLines());
                for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                    ASSERT_NE(fragment.fragment().charFormat().fontWeight(), QFont::Bold);
            }
            test::clickButton(window, "Выход");
        });
        open(269, receive(answerOf(entries), 269));
    }
}

TEST_F(Hooks, ReadNoStyleSheetOfTheBanksPageAndShowADeepPageAsItsText)
{
    // A sheet's rules are matched against every element and its ancestors: a short rule over a few thousand nested
    // elements holds the reader for minutes. The sheet is taken out in every spelling the reader takes; red text below
    // means a sheet or the page's own markup was read.
    const std::string rule = "i font{color:red}";
    const std::string fonts = "<i>" + repeated("<font>", 40);
    // In the cases with red in the markup itself, red shows that the markup was kept. A hundred
    // font elements inside each other are too deep, a hundred side by side are not, and neither br
    // nor img adds depth. A closing tag of an element that is not open closes nothing, so that
    // page counts as deep too.
    const struct {
        std::string markup;
        bool read;  ///< whether the page's markup is shown (else its bare text)
        std::string_view why;
    } cases[] = {
        {"<style>" + rule + "</style>" + fonts, false, "a sheet"},
        {"<style>" + rule + "</style>" + repeated("<font>", 2000), false, "a sheet over deep nesting"},
        {"< STYLE\n type=\"text/css\" >" + rule + "< /Style >" + fonts, false, "a sheet with blanks and capitals"},
        {"<\tst&#121;le>" + rule + "</st&#x79;le>" + fonts, false, "a sheet spelt with references"},
        {"<\"style\">" + rule + "</'style'>" + fonts, false, "a sheet in quotes"},
        {"<link rel=stylesheet href=\"data:text/css," + rule + "\">" + fonts, false, "a linked sheet"},
        {repeated("<font color=red>", 100), false, "deep nesting"},
        {repeated("<\n FONT color=red>", 100), false, "deep nesting with blanks"},
        {repeated("<font color=red></x></i title=\"</font>\">", 100), false, "closing what is not open"},
        {repeated("<font color=red>x</font>", 100) + "<font color=red>", true, "elements side by side"},
        {"<font color=red>" + repeated("<br><img src=\"a\"><hr><meta name=a>", 100), true, "void elements"},
        {"<style>" + rule + "</style>" + "<font color=red>", true, "a sheet and markup of its own"},
    };
    for (const auto& [markup, read, why] : cases) {
        SCOPED_TRACE(why);
        std::vector<Entry> entries = threeCertificates();
        entries.back().second = markup + "Установите сертификат"_win.bytes();
        // A plain copy for the lambda, which before C++20 cannot capture a structured binding.
        const bool markupShown = read;
        script.then([&](QWidget& window) {
            const QTextDocument& shown = *window.findChild<QTextBrowser*>()->document();
            EXPECT_TRUE(shown.toPlainText().endsWith("Установите сертификат"));
            // The sheet must not turn up as words on the page either, whichever way the page is
            // shown.
            EXPECT_FALSE(shown.toPlainText().contains(QString::fromStdString(rule)));
            bool red = false;
            // One red fragment anywhere is enough; for the pages shown as bare text there may be
            // none.
            for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
                for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                    red = red || fragment.fragment().charFormat().foreground().color() == Qt::red;
            EXPECT_EQ(red, markupShown);
            test::clickButton(window, "Выход");
        });
        open(269, receive(answerOf(entries), 269));
    }
}

TEST_F(Hooks, ShowAModestPageAsItsMarkupSaysWhateverItsSpelling)
{
    std::vector<Entry> entries = threeCertificates();
    // Blanks, new lines, a tab and capitals in the tags, but few elements and only two levels of
    // tables, so the limits do not apply.
    entries.back().second =
        platform::winFromUtf8(
            "<style>td { color: blue }</style><H3>Переход</H3>< table border=1>\n<\ttr>< td>а< /td>< TD>б< /td>"
            "< /tr>< /table><table><tr><td><table><tr><td>в</td></tr></table>"
            "</td></tr></table>< p>< b>конец< /b>")
            .bytes();
    script.then([&](QWidget& window) {
        const QTextDocument& page = *window.findChild<QTextBrowser*>()->document();
        // A tag that the reader did not recognise would stand in the text with its bracket.
        EXPECT_FALSE(page.toPlainText().contains('<'));
        const QList<QTextFrame*> tables = page.rootFrame()->childFrames();
        // Only the tables at the top level; the third one lies inside the second and is counted
        // there.
        ASSERT_EQ(tables.size(), 2);
        const auto* first = qobject_cast<const QTextTable*>(tables[0]);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->columns(), 2);
        // Row 0, column 1: the cell opened with a capital TD after a blank.
        EXPECT_EQ(first->cellAt(0, 1).firstCursorPosition().block().text(), "б");
        EXPECT_EQ(tables[1]->childFrames().size(), 1);
        const QTextBlock last = page.lastBlock();
        // The closing paragraph lies outside the tables, so a table left open would have swallowed
        // it.
        EXPECT_EQ(last.text(), "конец");
        EXPECT_EQ(last.begin().fragment().charFormat().fontWeight(), QFont::Bold);
        test::saveScreenshot(window, "enrolreply-modest-help");
        test::clickButton(window, "Выход");
    });
    open(269, receive(answerOf(entries), 269));
}

TEST_F(Hooks, ShowAPageWithinTheLimitsAsItsMarkupWithNoRunThatALineCannotBreak)
{
    // A bank's page of a few tables weighs a fraction of what this one does.
    const std::string ws = repeated("w", 5000);
    std::vector<Entry> entries = threeCertificates();
    // The same eight levels as in the page shown as text, but with 20 cells instead of 100, so the
    // markup stays. One long run stands before the tables and one behind them.
    entries.back().second = "<b>" + ws + "</b>" + tablesAround(repeated("<td>xx yy</td>", 20)) + ws;
    script.then([&](QWidget& window) {
        const QTextDocument& page = *window.findChild<QTextBrowser*>()->document();
        EXPECT_EQ(tableDepthIn(*page.rootFrame()), 8);
        const QTextBlock first = page.firstBlock();
        EXPECT_EQ(QString(first.text()).remove(kBreak).toStdString(), ws);
        // The breaks put into the run must take over its format; otherwise a fragment that is not
        // bold would appear here.
        for (auto fragment = first.begin(); !fragment.atEnd(); ++fragment)
            EXPECT_EQ(fragment.fragment().charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(QString(page.lastBlock().text()).remove(kBreak).toStdString(), ws);
        // Covers both runs of 5000 letters, inside the markup and after it, now with the breaks
        // left in.
        EXPECT_LE(longestRunIn(page.toPlainText()), HelpView::kLongestRun);
        test::clickButton(window, "Выход");
    });
    open(269, receive(answerOf(entries), 269));
}

TEST_F(Hooks, ShowThePicturesOfABanksPageUpToTheirPixels)
{
    // Each is of the largest size, drawn small. One picture named again is decoded once and counts once.
    const std::vector<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::magenta};
    // The size given in the markup is only that of the drawing; the pixels that count are the 2048
    // x 2048 of the picture itself.
    const auto imageOf = [](QColor colour) {
        return "<img width=16 height=16 src=\"data:image/png;base64," +
               largestPictureOf(colour).toBase64().toStdString() + "\">";
    };
    // Red is named four times in all. If each naming counted, the three in front would use up the
    // pixels, and green would not be shown.
    std::string page = repeated(imageOf(colours[0]), 3);
    for (const QColor& colour : colours)
        page += imageOf(colour);
    std::vector<Entry> entries = threeCertificates();
    entries.back().second = page;
    script.then([&](QWidget& window) {
        auto* help = window.findChild<QTextBrowser*>();
        const QImage pane = help->viewport()->grab().toImage();
        const QImage whole = drawn(*help->document());
        std::vector<bool> shown;
        for (const QColor& colour : colours) {
            // The pictures are small enough to fit the pane, so the pane and the whole document
            // must agree on each colour.
            EXPECT_EQ(shows(pane, colour), shows(whole, colour)) << colour.name().toStdString();
            shown.push_back(shows(whole, colour));
        }
        // Two pictures, 8,388,608 pixels, fit; a third would make 12,582,912 and is left out, and
        // so is the fourth.
        EXPECT_THAT(shown, ElementsAre(true, true, false, false)) << "of " << HelpView::kMostPicturePixels << " pixels";
        test::clickButton(window, "Выход");
    });
    open(269, receive(answerOf(entries), 269));
}

TEST_F(Hooks, ShowEveryKindOfAnswerInItsWindow)
{
    const std::string settings =
        platform::dosFromUtf8("[SetPlat]\r\nNAME_PLAT = ООО \"Ромашка\"\r\nINN = 7701234567\r\n");
    // Two files of authorities, though with the same certificate, so that the button leads to a
    // list and not straight to a viewer.
    const std::vector<Entry> own{letter({{"Директор", "own.pem", 1}}),
                                 {"own.pem", ownCertificate},
                                 {"cacert.pem", authorityPem()},
                                 {"cacert0.pem", authorityPem()}};
    std::vector<Entry> organisation = own;
    // The settings make the difference between the two answers: only a new organisation brings
    // them.
    organisation.push_back({"zbr.ini", settings});
    const struct {
        int type;
        std::vector<Entry> entries;
        const char* screenshot;
        const char* caption;
        bool organisationShown;
    } cases[] = {
        {267, own, "enrolreply-user-certificate", "Сертификат открытого ключа подписи", false},
        {271, organisation, "enrolreply-new-organisation", "Данные для подключения новой организации", true},
        {275,
         {{"bank.pem", bankCertificate}, {"cacert.pem", authorityPem()}},
         "enrolreply-bank-certificate",
         "Новый сертификат банка",
         false},
    };
    for (const auto& [type, entries, screenshot, caption, organisationShown] : cases) {
        // The captures refer to variables of this round of the loop, which is sound because open()
        // returns before the round ends.
        script.then(
            [&, &screenshot = screenshot, &caption = caption, &organisationShown = organisationShown](QWidget& window) {
                EXPECT_EQ(window.windowTitle(), caption);
                // The number comes from the INN of the settings in the answer, so it shows that
                // the window has read them; the other windows must not show it.
                EXPECT_EQ(test::labelsOf(window).contains("7701234567"), organisationShown) << screenshot;
                EXPECT_TRUE(window.findChild<QToolButton*>()->isEnabled());
                EXPECT_EQ(test::findButton(window, "Сообщить о готовности к подключению") != nullptr, false);
                test::saveScreenshot(window, screenshot);
                // The window that this opens is served by the step added below, which was queued
                // before open() was called.
                clickHinted(window, "Просмотр сертификата(ов) СА");
                test::clickButton(window, "Выход");
            });
        if (type == 275) {
            script.then([](QWidget& viewer) { viewer.close(); });  // only one authority: straight to its viewer
        } else {
            // The answers with two authority files show the list first; it is closed here without
            // opening a viewer.
            script.then([&](QWidget& authorities) {
                EXPECT_EQ(authorities.windowTitle(), "Просмотр сертификатов CA");
                test::saveScreenshot(authorities, "enrolreply-authorities");
                test::clickButton(authorities, "Выход");
            });
        }
        open(type, receive(answerOf(entries), type));
    }
    // Checked once for all three types, since the boxes are not cleared between them.
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace enrolreply
