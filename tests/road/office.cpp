/*
 * Drives the whole program through its windows with keys and clicks, on behalf of the tests that
 * derive from Office. run() starts the program and does the test's work from inside its event
 * loop, once the main window is shown. A modal dialog blocks the helper that opens it, so what is
 * to be done in it is queued in dialogs beforehand. window_ is set just for the length of a run,
 * so the helpers that use the main window belong inside the work given to firstDay() or dayOf().
 */
#include "tests/road/office.h"

#include "account/queue_row.h"
#include "shell/process_state.h"
#include "shell/window/entry_tree.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace road {
namespace {

using test::pressKey;
using test::typeText;

/// Does its work once, from inside the event loop that follows the showing of a window of that class.
class WhenShown : QObject {
public:
    WhenShown(const char* className, std::function<void(QWidget&)> work) : className_(className), work_(std::move(work))
    {
        // A filter on the application sees events of windows that do not exist yet. QApplication
        // must already be there; QObject's destructor takes the filter off again.
        qApp->installEventFilter(this);
    }

    // work_ is emptied when the window appears, so work left over here means that it never did.
    ~WhenShown() override { EXPECT_FALSE(work_) << "no " << className_ << " was shown"; }

private:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // inherits() also accepts derived classes, so "QMainWindow" catches the program's own main
        // window.
        if (event->type() == QEvent::Show && work_ && object->inherits(className_)) {
            // The zero timer lets the show event finish before the work starts. Taking work_ out
            // at once keeps a second window of the class from repeating it, and the timer drops
            // the work if the window is destroyed first.
            QTimer::singleShot(0, object,
                               [object, work = std::exchange(work_, {})] { work(*static_cast<QWidget*>(object)); });
        }
        return false;
    }

    const char* className_;
    std::function<void(QWidget&)> work_;
};

/// The click goes to the window, as a real one does, and so misses a control that is hidden or covered.
void clickAt(QWidget& control, QPoint point)
{
    QWidget& window = *control.window();
    test::showActive(window);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, control.mapTo(&window, point));
}

/// Waits for the layout, which places the controls of a screen only after that screen has been chosen.
void settle()
{
    QApplication::processEvents();
}

void walkMenus(const QStringList& path)
{
    // Return on an item with a submenu opens that submenu, which is then the active popup for the
    // next caption. With two captions, the first opens the submenu and the second picks from it.
    for (const QString& caption : path) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << caption;
        const auto isOnItem = [&] { return menu->activeAction() && menu->activeAction()->text() == caption; };
        // One press for each action at most, so a caption that is not there ends the search
        // instead of circling the menu.
        for (auto steps = menu->actions().size(); steps > 0 && !isOnItem(); --steps)
            pressKey(Qt::Key_Down);
        if (!isOnItem()) {
            // Open popups are closed from the innermost outwards, because a menu left open would
            // keep its own event loop running and the test waiting.
            while (QWidget* open = QApplication::activePopupWidget())
                open->close();
            FAIL() << "no menu item " << caption;
        }
        pressKey(Qt::Key_Return);
    }
}

/// Picks a name from the dialog's list of them, and types the password into the field that follows.
test::ModalScript::Step identify(const Person& person)
{
    // The person is captured by value, since the step runs later, when the dialog opens.
    return [person](QWidget& dialog) {
        const auto lists = dialog.findChildren<QComboBox*>();
        const auto found = std::ranges::find_if(lists, [&](auto* list) { return list->findText(person.name) >= 0; });
        ASSERT_NE(found, lists.end()) << dialog.windowTitle() << " does not offer " << person.name;

        QComboBox& names = **found;
        // The number of widgets bounds the Tabs, in case the list of names cannot take the focus.
        for (auto tabs = dialog.findChildren<QWidget*>().size(); tabs > 0 && !names.hasFocus(); --tabs)
            typeText("\t");
        // With the second name current and the fourth wanted, the distance is 3 - 1 = 2, so Down
        // is pressed twice; the other way round it is -2, and Up is pressed twice.
        const int distance = names.findText(person.name) - names.currentIndex();
        for (int step = 0; step < std::abs(distance); ++step)
            pressKey(distance > 0 ? Qt::Key_Down : Qt::Key_Up);
        if (names.hasFocus())
            typeText("\t");
        typeText(person.password + '\n');
    };
}

Row focusedRow(contracts::TableBox& list)
{
    const account::QueueRow row(list.getTable());
    return {platform::toUtf8(row.comment()), row.bankId()};
}

}  // namespace

void PrintTo(const Row& row, std::ostream* out)
{
    *out << '[' << row.receipt << "] " << row.comment;
}

void clickOn(QWidget& control)
{
    clickAt(control, control.rect().center());
}

Office::Office(std::string_view crypto) : Office(starter::InstallOptions{.crypto = std::string(crypto)}) {}

Office::Office(const starter::InstallOptions& installation)
    : practice(installation), server_(practice.storedPath("BANK"), practicebank::kAnyPort)
{
    // The server picks a free port, known only once it is running, so the program's settings are
    // completed here.
    practice.configure("VOR", "port", std::to_string(server_.port()));
    // certutil keeps sealdelta's keys, under the profiles that the installation names.
    if (installation.crypto == "delta")
        setenv("DESK_CERTUTIL_PROFILES", practice.path("DATA/certutil.ini").c_str(), 1);
    needsPassword_ = installation.crypto != "delta";
}

test::ModalScript::Step Office::presentKey(const QString& signer) const
{
    // The pass phrase is read now, not when the prompt opens: a later change of passPhrase does
    // not reach steps already queued.
    return identify({signer, needsPassword_ ? passPhrase : QString()});
}

void Office::firstDay(const Work& work)
{
    // Queued before run(), because this dialog comes before the main window and so before any
    // work. The password goes in twice, the second time as its confirmation.
    dialogs.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Смена пароля");
        typeText(kAdministrator.password + '\t' + kAdministrator.password + '\n');
    });
    run(work);
}

void Office::dayOf(const Person& person, const Work& work)
{
    dialogs.then(identify(person));
    run(work);
}

void Office::run(const Work& work)
{
    // A second day after a failed first would only add misleading failures.
    if (HasFailure())
        return;

    const WhenShown opened("QMainWindow", [&](QWidget& window) {
        window_ = static_cast<shell::TForm1*>(&window);
        test::showActive(window);
        work();
        if (HasFailure())
            window.close();
    });
    // Blocks until the main window has closed, so the work has to end with leave(), unless it has
    // failed and the window is closed for it.
    EXPECT_EQ(shell::runProgram(practice.options({})).code, shell::ExitCode::Ok);
    window_ = nullptr;
    // Several days share one test process; the reset lets the next start as a fresh program would.
    shell::processState() = {};
}

void Office::leave(const QStringList& reminders)
{
    // Answers are queued in the order in which the dialogs appear: the question about leaving,
    // then the reminders.
    dialogs.answer("Вы хотите завершить работу?", "Да");
    for (const QString& reminder : reminders)
        dialogs.answer(reminder, "Да");
    click("Выход");
}

void Office::goTo(const QString& entry)
{
    QTreeWidget& tree = *window().tree;
    // Without the recursive flag only top-level entries are searched, and exactly one must match.
    const auto nodes = tree.findItems(entry, Qt::MatchExactly);
    ASSERT_EQ(nodes.size(), 1) << entry;
    clickAt(*tree.viewport(), tree.visualItemRect(nodes.front()).center());
    EXPECT_EQ(tree.currentItem()->text(0), entry);
}

void Office::click(const QString& button)
{
    settle();
    QAbstractButton* found = test::findButton(*window().toolbar, button);
    ASSERT_TRUE(found) << "no button " << button;
    clickOn(*found);
}

void Office::choose(const QString& button, const QStringList& path)
{
    // Set up before the click, because the button's menu runs its own event loop and click()
    // returns only after the menu has closed.
    const WhenShown dropped("QMenu", [&](QWidget&) { walkMenus(path); });
    click(button);
}

void Office::chooseInMenuBar(const QString& menu, const QString& item)
{
    QMenuBar& bar = *window().menuBar();
    for (QAction* title : bar.actions()) {
        if (title->text() == menu)
            clickAt(bar, bar.actionGeometry(title).center());
    }
    // A menu of the menu bar does not block the click that opens it, so it can be walked directly.
    // If no title matched, no popup is open and walkMenus() reports it.
    walkMenus({item});
}

contracts::TableBox& Office::focusList()
{
    settle();
    for (QWidget* child : window().tablePanel->findChildren<QWidget*>()) {
        if (auto* list = dynamic_cast<contracts::TableBox*>(child); list && child->isVisible()) {
            clickOn(*child);
            // The click may have landed on a row in the middle; this returns the focus to the
            // first, where rows() and focusRow() begin.
            pressKey(Qt::Key_PageUp, Qt::ControlModifier);
            return *list;
        }
    }
    throw std::runtime_error("no list is shown");
}

std::vector<Row> Office::rows()
{
    contracts::TableBox& list = focusList();
    std::vector<Row> shown;
    // An empty list gives an empty result. Otherwise the walk leaves the focus on the last row, so
    // a caller that needs another one calls focusRow() afterwards.
    while (std::ssize(shown) < list.getRange()) {
        shown.push_back(focusedRow(list));
        pressKey(Qt::Key_Down);
    }
    return shown;
}

void Office::focusRow(std::string_view words)
{
    contracts::TableBox& list = focusList();
    for (int row = 0; row < list.getRange(); ++row) {
        if (focusedRow(list).comment.find(words) != std::string::npos)
            return;
        pressKey(Qt::Key_Down);
    }
    ADD_FAILURE() << "no row about " << words;
}

void Office::markAll()
{
    std::ignore = focusList();
    pressKey(Qt::Key_A, Qt::ControlModifier);
}

void Office::sign(const QString& signer)
{
    // The prompt opens inside the click, so its step has to be queued first.
    dialogs.then(presentKey(signer));
    click("Подписать");
}

void Office::decode()
{
    dialogs.then(presentKey(keyHolder));
    click("Раскод.");
}

void Office::exchange(const char* screenshot)
{
    dialogs.then(presentKey(keyHolder)).then([screenshot](QWidget& session) {
        // The installation decides whether the window closes by itself or waits for its report to be read.
        ASSERT_TRUE(test::waitUntil([&] { return !session.isVisible() || test::findButton(session, "Выход"); }));
        if (screenshot && session.isVisible())
            test::saveScreenshot(session, screenshot);
        if (session.isVisible())
            test::clickButton(session, "Выход");
    });
    click("Сеанс");
    // Nothing here selects this entry: the program itself must move to the answers when the
    // session ends. Callers rely on that and read rows() straight away.
    EXPECT_EQ(window().tree->currentItem()->text(0), kAnswers);
}

std::vector<practicebank::Document> Office::documentsAtBank(int type)
{
    // A copy, so that filtering and converting to UTF-8 leave the bank's own records as they were.
    std::vector<practicebank::Document> documents = bank().documents();
    std::erase_if(documents, [&](const auto& document) { return document.type != type; });
    for (practicebank::Document& document : documents) {
        document.comment = platform::toUtf8(document.comment);
        document.content = platform::toUtf8(document.content);
        for (std::string& signer : document.signers)
            signer = platform::toUtf8(signer);
    }
    return documents;
}

}  // namespace road
