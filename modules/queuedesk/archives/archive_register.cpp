/*
 * Checks an archive's path, creates the folder with its two subfolders, and only then appends the
 * row, so that no row is added for folders that could not be provided. Folders made before a later
 * step fails stay on the disk.
 */
#include "modules/queuedesk/archives/archive_register.h"

#include "account/user.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"
#include "view/messages.h"

namespace queuedesk {
namespace {

constexpr std::size_t kLongestPath = 80;

bool provideFolder(const std::string& folder)
{
    const std::string path = account::remakePath(folder);
    if (platform::isFolder(path) || platform::createFolder(path))
        return true;
    wxf::wxfErrorMessage(formatText("Ошибка создания каталога %s"_dos, ui::toDos(ui::realPath(path))));
    return false;
}

}  // namespace

std::optional<NamedRow> addArchive(core::DTable& archives, std::string_view name, std::string_view path)
{
    // Cuts trailing separators. If the path holds nothing else, or is empty, the search gives
    // npos, and npos + 1 wraps to 0, so `root` becomes empty.
    const std::string root(path.substr(0, path.find_last_not_of(platform::kSeparators) + 1));
    if (root.size() > kLongestPath) {
        wxf::wxfErrorMessage(formatText("Имя каталога не может быть длиннее %d символов"_dos, kLongestPath));
        return std::nullopt;
    }
    if (root.empty() || !provideFolder(root) || !provideFolder(root + "\\SEND") || !provideFolder(root + "\\RECEIVE"))
        return std::nullopt;
    return appendNamedRow(archives, name, kArchivePathColumn, root);
}

}  // namespace queuedesk
