/*
 * Asks for the paths of texts and attached files through a QFileDialog that prepare() sets up and
 * run() shows. Callers get a stored path, or nothing when the user cancels. For texts, the chosen
 * name filter also decides the code page.
 */
#include "modules/letterdesk/window/file_dialogs.h"

#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QFileDialog>

namespace letterdesk {
namespace {

void prepare(QFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter("Все файлы (*)");
    // Without the setting, the starting folder is left to Qt.
    if (const std::string folder = account::settingText("SetPrn", "SavePath"); !folder.empty())
        dialog.setDirectory(ui::realPath(account::remakePath(folder)));
}

std::optional<std::string> run(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ui::storedPath(dialog.selectedFiles().constFirst());
}

std::optional<TextFile> askText(QWidget& parent, const QString& title, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(&parent, title);
    prepare(dialog, mode);
    // Replaces the filter from prepare(). The words "MS-DOS" are what the result is tested for
    // below: "Все файлы Windows (*)" gives isDos = false, whatever the file holds.
    dialog.setNameFilters({"Текстовые файлы MS-DOS (*.txt)", "Текстовые файлы Windows (*.txt)", "Все файлы MS-DOS (*)",
                           "Все файлы Windows (*)"});
    // A name typed as "letter" becomes "letter.txt".
    if (mode == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix("txt");
    const auto path = run(dialog);
    return path ? std::optional(TextFile{*path, dialog.selectedNameFilter().contains("MS-DOS")}) : std::nullopt;
}

}  // namespace

std::optional<TextFile> askTextToLoad(QWidget& parent)
{
    return askText(parent, "Выбрать текст письма", QFileDialog::AcceptOpen);
}

std::optional<TextFile> askTextToSave(QWidget& parent)
{
    return askText(parent, "Записать текст письма", QFileDialog::AcceptSave);
}

std::optional<std::string> askFileToAttach(QWidget& parent)
{
    QFileDialog dialog(&parent, "Добавить файл к письму");
    prepare(dialog, QFileDialog::AcceptOpen);
    return run(dialog);
}

std::optional<std::string> askWhereToCopy(QWidget& parent, std::string_view name)
{
    QFileDialog dialog(&parent, "Скопировать файл из письма");
    prepare(dialog, QFileDialog::AcceptSave);
    // The question is asked below instead, in the program's own message box; with both, the user
    // would have to answer twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(ui::fromCp866(core::getFileName(name)));
    auto path = run(dialog);
    // A refusal counts as a cancel: the dialog does not come back for another name.
    if (path && platform::exists(*path) &&
        !wxf::wxfAnswerMessage(formatText("Файл %s существует. Переписать?"_dos, *path)))
        return std::nullopt;
    return path;
}

}  // namespace letterdesk
