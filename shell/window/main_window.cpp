/*
 * Fills the frame with titles, menus and screen modules, then keeps it working in an event loop of
 * its own. The constructor does the loading; run() opens the window, waits in loop_ and takes
 * things down in a fixed order. The host's exit requests go to requestExit, which asks the user
 * and the host before it closes the window. closeEvent only sets closing_ and stops the loop.
 */
#include "shell/window/main_window.h"

#include "account/user.h"
#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "platform/ui/text.h"
#include "shell/process_state.h"
#include "shell/user_files.h"
#include "view/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

namespace shell {
namespace {

WinText programTitle()
{
    const core::SimpleTask versions = readInstallationFile(kVersionFile);
    if (!versions.has("ZBR_Version_Info"))
        return localised("NAMEPRG", "Система Финдеск"_win);

    const core::SimpleRecord& base = versions.record("ZBR_Version_Info");
    return DOS2WIN(base.asString("Name")) + (account::getZBR_LOCALE() ? ", version "_win : ", версия "_win) +
           DOS2WIN(base.asString("BaseVersion"));
}

WinText ownerTitle()
{
    if (userSettings().has("SetPlat"))
        return DOS2WIN(userSettings().record("SetPlat").asString("NAME_PLAT"));
    return localised("USER", "Пользователь "_win) + DOS2WIN(account::getUserName());
}

}  // namespace

TForm1::TForm1() : host_(*this, [this] { return requestExit(); })
{
    processState().mainWindow = this;
    setWindowTitle(ui::toQString(programTitle() + ". "_win + ownerTitle()));
    person->setText(ui::toQString(account::getFullName()));
    menuFile_.fill(*menuBar());
    // Must come before loadModules, for each toolbar button takes its hint duration from
    // hintMilliseconds when it is added.
    loadState();
    if (userSettings().has(kInterfaceSection) && !userSettings().record(kInterfaceSection).asInt("useButton"))
        toolbar->hide();

    ready_ = host_.loadModules();
    menuFile_.run("START");
    visibleTools = core::getFunction(contracts::kDocumentsLibrary, contracts::kVisibleTools);

    // While the menu bar has the keyboard, Escape and Enter are its own.
    ui::handleHotKeys(*this, [this](ui::HotKey key) { return menuBar()->hasFocus() ? nullptr : host_.actionOf(key); });
    followApplicationState();
}

// After run() the entries are already gone and destroyEntries finds an empty list; it has work to
// do for a window that was built but never run.
TForm1::~TForm1()
{
    // The entries may still use the exported services while they go.
    host_.destroyEntries();
    processState().mainWindow = nullptr;
}

void TForm1::followApplicationState()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this, wasActive = false](auto state) mutable {
        if (state != Qt::ApplicationActive)
            showTools(false);
        else if (!std::exchange(wasActive, true))
            showTools(true);
    });
}

void TForm1::open()
{
    show();
    host_.selectFirst();
}

void TForm1::run()
{
    open();
    // Selecting the first entry may already have led to a close. The loop's quit() has no effect
    // before exec(), so entering it then would wait for a second close.
    if (!closing_)
        loop_.exec();

    // From here on showTools no longer calls the library, even if the application changes its
    // state during the teardown.
    visibleTools = nullptr;
    menuFile_.run("FINAL");
    host_.destroyEntries();
    saveState();
    hide();
}

bool TForm1::requestExit()
{
    // A repeated request is granted without asking again or running STOP twice.
    if (closing_)
        return true;
    const bool confirmed =
        processState().relogin || wxf::wxfAnswerMessage(localised("EXITQUEST", "Вы хотите завершить работу?"_dos));
    if (!confirmed || !host_.closeCheck())
        return false;
    menuFile_.run("STOP");
    // close() itself reports false, because closeEvent ignores the event, so its result is not
    // used as the answer.
    close();
    return true;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The request may come from deep inside a module, so run() takes things down once the stack has unwound.
    event->ignore();
    closing_ = true;
    loop_.quit();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Comparing the text instead of the key code makes it irrelevant which key types the
    // character.
    if (event->text() == "/" || event->text() == "?")
        host_.sendFromToolbar(contracts::Command::DocumentInfo);
    else
        Frame::keyPressEvent(event);
}

}  // namespace shell
