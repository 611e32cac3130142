/*
 * Shows one letter, to be written or only read, and acts on its buttons and menus. draft_ is the
 * state the handlers share: recipients and attachments change in it at once, while comment and
 * text stay in their widgets until send() copies them in and queues the letter. The rows of files_
 * match draft_.attachments index for index. A letter from the bank is shown through renderLines()
 * and can be shown again in another code page; saving and printing its text start from the stored
 * body, not from the screen.
 */
#include "modules/letterdesk/window/letter_window.h"

#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/text/text.h"
#include "modules/letterdesk/window/address_dialog.h"
#include "modules/letterdesk/window/file_dialogs.h"
#include "modules/letterdesk/window/letter_page.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/application.h"
#include "platform/ui/desktop.h"
#include "platform/ui/help.h"
#include "platform/ui/icons.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"
#include "view/host.h"
#include "view/messages.h"
#include "view/rights_check.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace letterdesk {
namespace {

constexpr int kHelpTopic = 180;
constexpr int kLongestComment = 255;
constexpr QSize kToolIconSize(24, 24);

// The window opens with room for this much text.
constexpr int kColumns = 88;
constexpr int kRows = 34;

// The widget has no parent yet; it gets one when its layout joins the window's.
template <class Widget>
Widget* named(const char* name)
{
    auto* widget = new Widget;
    widget->setObjectName(name);
    return widget;
}

// Tells the user of a failure itself, so callers add no message of their own.
bool writeOrComplain(const std::string& path, std::string_view bytes)
{
    if (platform::writeFile(path, bytes))
        return true;
    wxf::wxfErrorMessage(formatText("Ошибка записи файла %s"_dos, path));
    return false;
}

// Touches the list alone; the caller keeps draft_.attachments in step.
void listFile(QListWidget& list, const Attachment& file)
{
    list.addItem(new QListWidgetItem(ui::icon("attachment"), ui::fromCp866(file.name)));
}

}  // namespace

// The widgets are made before the body runs, because the first layout, the tool bar, already takes
// files_. The body reads draft_ and not the parameter, which has been moved from.
TTLetter::TTLetter(Draft draft, Correspondents book, bool editable, QWidget* parent)
    : QDialog(parent), draft_(std::move(draft)), book_(std::move(book)), editable_(editable),
      names_(named<QLineEdit>("taddr")), comment_(named<QLineEdit>("tcomm")), files_(named<QListWidget>("tlist")),
      text_(named<QPlainTextEdit>("tletter"))
{
    setWindowTitle(isOfficial(draft_.type) ? "Официальное письмо" : "Письмо");
    ui::setHelpTopic(*this, kHelpTopic);
    auto* column = new QVBoxLayout(this);
    column->addLayout(makeToolBar());
    column->addLayout(makeEnvelope());
    column->addWidget(text_, 1);
    setUpFileList();
    setUpText();

    // Measured after setUpText(), which sets the font that the columns and rows are counted in.
    const QFontMetrics letters = text_->fontMetrics();
    resize(letters.horizontalAdvance('0') * kColumns, letters.lineSpacing() * kRows);
    text_->setFocus();
}

QToolButton* TTLetter::makeButton(const QString& caption, std::string_view picture, const QString& hint,
                                  Handler handler, bool enabled)
{
    auto* button = new QToolButton;
    button->setText(caption);
    button->setIcon(ui::icon(picture));
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setEnabled(enabled);
    connect(button, &QToolButton::clicked, this, handler);
    return button;
}

QLayout* TTLetter::makeToolBar()
{
    const struct {
        const char* caption;
        const char* picture;
        const char* hint;
        Handler handler;
        // Such a tool is disabled in a letter that is only read; saving and printing the text stay
        // available.
        bool changesLetter;
    } tools[] = {
        {"Сохранить", "send", "Сохранить письмо и поставить его в очередь", &TTLetter::send, true},
        {"Выбрать", "folder-open", "Выбрать текст письма", &TTLetter::loadText, true},
        {"Записать", "save", "Записать текст письма", &TTLetter::saveText, false},
        {"Печатать", "print", "Напечатать текст письма", &TTLetter::print, false},
        {"Файл", "add", "Добавить файл к письму", &TTLetter::attachFile, true},
        {"Файл", "remove", "Убрать файл из письма", &TTLetter::detachFile, true},
    };

    auto* row = new QHBoxLayout;
    for (const auto& [caption, picture, hint, handler, changesLetter] : tools) {
        QToolButton* button = makeButton(caption, picture, hint, handler, editable_ || !changesLetter);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(kToolIconSize);
        button->setAutoRaise(true);
        row->addWidget(button);
        // Holds the list to the height of a button plus one line of text, so that it does not take
        // height from the letter.
        files_->setMaximumHeight(button->sizeHint().height() + fontMetrics().height());
    }
    row->addWidget(files_, 1);
    return row;
}

QLayout* TTLetter::makeEnvelope()
{
    const QString caption = ui::toQString(addressCaption(draft_.isFromBank())).trimmed();
    QToolButton* address =
        makeButton(caption, "address-book", "Список адресатов", &TTLetter::chooseRecipients, editable_);
    address->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Recipients change only through the address dialog, even while the letter is being written.
    names_->setReadOnly(true);
    showCorrespondents();

    comment_->setMaxLength(kLongestComment);
    comment_->setText(ui::toQString(draft_.comment));
    comment_->setCursorPosition(0);
    comment_->setReadOnly(!editable_);

    auto* commentRow = new QHBoxLayout;
    commentRow->addWidget(comment_, 1);
    // chooseCodePage() opens its menu under this button, so it may be offered only where the
    // button exists; the action in setUpText() keeps to the same condition.
    if (draft_.isFromBank()) {
        codePageButton_ = makeButton("Кодировка", "table", "Выбор кодировки", &TTLetter::chooseCodePage);
        commentRow->addWidget(codePageButton_);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(address, 0, 0);
    grid->addWidget(names_, 0, 1);
    grid->addWidget(new QLabel("Комментарий:"), 1, 0);
    grid->addLayout(commentRow, 1, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

void TTLetter::setUpText()
{
    text_->setFont(ui::monospacedFont());
    text_->setReadOnly(!editable_);
    // While writing, Tab types a tab; in a letter that is only read it moves on to the next
    // control.
    text_->setTabChangesFocus(!editable_);
    showText(draft_.body);
    // Other letters are done here and keep their lines unwrapped. The rest gives the bank's
    // letters a context menu of their own in place of the editor's standard one.
    if (!draft_.isFromBank())
        return text_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* copy = new QAction("Копировать", text_);
    auto* recode = new QAction("Выбор кодировки", text_);
    connect(copy, &QAction::triggered, text_, &QPlainTextEdit::copy);
    connect(recode, &QAction::triggered, this, &TTLetter::chooseCodePage);
    text_->addActions({copy, recode});
    text_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TTLetter::setUpFileList()
{
    for (const Attachment& file : draft_.attachments)
        listFile(*files_, file);
    files_->setToolTip("Присоединенные файлы");
    files_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(files_, &QListWidget::itemDoubleClicked, this, &TTLetter::saveAttachment);
    connect(files_, &QWidget::customContextMenuRequested, this, [this](QPoint place) {
        // A click on the empty part of the list, with no file selected, opens no menu.
        if (files_->selectedItems().isEmpty())
            return;
        QMenu menu(this);
        menu.addAction("Сохранить и Отправить");
        // exec() gives null when the menu is closed without a choice; with a single entry, any
        // other result means that one.
        if (menu.exec(files_->viewport()->mapToGlobal(place)))
            openAttachment();
    });
}

void TTLetter::showCorrespondents()
{
    names_->setText(ui::toQString(namesOf(draft_.correspondents)));
    names_->setCursorPosition(0);
}

// Takes text in the DOS code page. What the user writes is shown without expanding tabs or cutting
// hidden text, since typedText() must be able to give it back.
void TTLetter::showText(std::string_view text)
{
    if (draft_.isFromBank())
        return text_->setPlainText(renderLines(text, codePage_).join('\n'));

    // typedText() returns a text that ends in a line end as it is. The lines "a" and "" join to
    // "a\n", which would come back as the line "a" alone; with one more line end the empty line
    // survives.
    QStringList lines;
    for (const std::string_view line : linesOf(text))
        lines += ui::toQString(line);
    // A last line that is empty needs its line end to be one.
    text_->setPlainText(lines.join('\n') + (!lines.isEmpty() && lines.last().isEmpty() ? "\n" : ""));
}

std::string TTLetter::typedText() const
{
    // Unlike toPlainText(), the raw text keeps no-break spaces, which stand for a character of their own.
    QString typed = text_->document()->toRawText();
    typed.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    // The last line gets its line end: "abc" becomes "abc\n", "abc\n" stays, and an empty text
    // stays empty.
    return ui::toDos(typed.isEmpty() || typed.endsWith('\n') ? typed : typed + '\n');
}

void TTLetter::send()
{
    // Only these two are still in their widgets; recipients and attachments are in the draft
    // already.
    draft_.comment = ui::toDos(comment_->text());
    draft_.body = typedText();
    // When saving fails the window stays open with everything typed, and the user can try again.
    if (saveAndQueue(draft_))
        accept();
}

void TTLetter::chooseRecipients()
{
    // The dialog works on copies, so a cancel leaves the draft's recipients alone.
    TAddrSelect dialog(book_, draft_.correspondents, this);
    if (dialog.exec() != Accepted)
        return;
    draft_.correspondents = dialog.chosen();
    showCorrespondents();
}

void TTLetter::loadText()
{
    const auto file = askTextToLoad(*this);
    if (!file)
        return;
    // showText() expects DOS text, so a Windows file is converted first. The editor's text is
    // replaced and draft_.body is not; a file that cannot be read changes neither.
    if (const auto bytes = platform::readFile(file->path))
        showText(file->isDos ? *bytes : WIN2DOS(WinText::fromBytes(*bytes)));
    else
        wxf::errMsg(wxf::ErrorText::ReadData);
}

void TTLetter::saveText()
{
    if (const auto file = askTextToSave(*this)) {
        // The bank's text is saved without hidden text but also without the chosen code page,
        // which serves only the screen and the printer.
        const std::string text = draft_.isFromBank() ? core::withoutHiddenText(draft_.body) : typedText();
        writeOrComplain(file->path, file->isDos ? text : DOS2WIN(text).bytes());
    }
}

void TTLetter::print()
{
    // Rendered anew with the current code page, so the bank's letter prints as it is shown.
    printLines(windowTitle(), renderLines(draft_.isFromBank() ? draft_.body : typedText(), codePage_));
}

void TTLetter::chooseCodePage()
{
    const std::vector<CodePageChoice> choices = codePageChoices();
    contracts::PopupMenu menu;
    // Each entry's number is its index in choices, taken before the entry is added: 0, 1, 2. The
    // lookup below depends on that.
    for (const CodePageChoice& choice : choices)
        menu.push_back({DOS2WIN(choice.name), static_cast<int>(menu.size())});

    const QPoint corner = codePageButton_->mapToGlobal(codePageButton_->rect().bottomLeft());
    auto* runMenu = core::getFunction(wxf::getMainModule(), contracts::kRunPopupMenu);
    const auto chosen = runMenu && !menu.empty() ? runMenu(menu, {corner.x(), corner.y()}) : std::nullopt;
    // With no choice made, an empty menu or no menu function, the code page goes back to the
    // default table.
    codePage_ = chosen ? XLAT::read(choices.at(*chosen).tablePath) : XLAT();
    // Translates the stored body again and not the text on the screen, so one choice does not
    // build on the one before.
    showText(draft_.body);
}

void TTLetter::attachFile()
{
    // The list shows the bare file name, while the draft keeps the full path as well.
    if (const auto path = askFileToAttach(*this))
        listFile(*files_, draft_.attachments.emplace_back(Attachment{core::getFileName(*path), *path}));
}

void TTLetter::detachFile()
{
    // A row can be current without being selected; only a selected file is removed, and from the
    // draft and the list alike.
    if (files_->selectedItems().isEmpty())
        return;
    const int row = files_->currentRow();
    draft_.attachments.erase(draft_.attachments.begin() + row);
    delete files_->takeItem(row);
}

void TTLetter::saveAttachment()
{
    if (copyAttachment())
        wxf::wxfShowMessage("Файл сохранен"_dos);
}

void TTLetter::openAttachment()
{
    const auto path = copyAttachment();
    if (!path)
        return;
    // The copy stays where the user put it, and the message says where that is.
    const QString copy = ui::realPath(*path);
    // What is opened is the user's copy, not the file inside the letter.
    if (!ui::openWithDesktop(copy))
        wxf::wxfErrorMessage(formatText("Не удалось открыть файл %s"_dos, ui::toDos(copy)));
}

std::optional<std::string> TTLetter::copyAttachment()
{
    // In a letter not stored yet a double click does nothing, without a message. The rights come
    // last, so a refusal is shown only when there is a file to copy.
    if (!draft_.stored || files_->currentRow() < 0 || !wxf::checkRights(wxf::Right::Copy, wxf::Refusal::Show))
        return std::nullopt;

    const Attachment& file = draft_.attachments.at(files_->currentRow());
    // Read before the user is asked for a place, so that nobody picks one for a file that cannot
    // be read.
    const auto content = draft_.contentOf(file);
    if (!content) {
        wxf::errMsg(wxf::ErrorText::ReadRequest);
        return std::nullopt;
    }
    const auto path = askWhereToCopy(*this, file.name);
    // Nothing is returned both after a cancel and after a failed write, which has been reported by
    // then; callers speak only of what follows a success.
    return path && writeOrComplain(*path, *content) ? path : std::nullopt;
}

}  // namespace letterdesk
