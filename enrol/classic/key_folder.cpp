#include "enrol/classic/key_folder.h"

#include "account/user.h"
#include "platform/certs/carrier.h"
#include "platform/os/file_system.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"

namespace enrolclassic {

namespace certs = platform::certs;

namespace {

bool endsInSeparator(std::string_view path)
{
    return path.ends_with('\\') || path.ends_with('/');
}

}  // namespace

std::string keyFolderOf(const QString& input)
{
    const QString typed = input.trimmed();
    if (typed.isEmpty())
        return {};
    const std::string asTyped = ui::toDos(typed);
    std::string folder =
        certs::isFloppyPath(asTyped) ? asTyped : platform::absolutePath(account::remakePath(ui::storedPath(typed)));
    if (!endsInSeparator(folder))
        folder += certs::isFloppyPath(folder) ? '\\' : '/';
    return folder;
}

QString shownKeyFolder(std::string_view keyFolder)
{
    return certs::isFloppyPath(keyFolder) ? ui::toQString(keyFolder) : ui::realPath(keyFolder);
}

bool keyFolderExists(std::string_view keyFolder)
{
    const auto mapped = certs::mappedPath(keyFolder);
    return mapped && platform::isFolder(*mapped);
}

}  // namespace enrolclassic
