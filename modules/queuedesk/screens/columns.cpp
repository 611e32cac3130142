#include "modules/queuedesk/screens/columns.h"

#include "kernel/data/tables/table.h"
#include "modules/queuedesk/status_names.h"
#include "modules/queuedesk/texts.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

#include <QDateTime>
#include <algorithm>
#include <utility>

namespace queuedesk {
namespace {

namespace column = account::column;

// In characters.
constexpr int kStatusWidth = 20;
constexpr int kDateWidth = 9;
constexpr int kFileTimeWidth = 5;
constexpr int kRowTimeWidth = 7;
constexpr int kCommentWidth = 150;

/// In the order of RowPicture.
constexpr const char* kPictures[] = {
    "document",      "document-awaits-second",
    "signer-first",  "document-awaits-first",
    "users",         "signer-second",
    "waiting",       "archive",
    "document-sent", "letter-open",
    "letter",        "lock",
};
static_assert(std::size(kPictures) == static_cast<std::size_t>(RowPicture::Encrypted) + 1);

std::string dateTitle()
{
    return localised("DATE", "Дата"_dos);
}

std::string timeTitle()
{
    return localised("TIME", "Время"_dos);
}

contracts::CellText modificationTime(const contracts::std_control& screen, const char* picture)
{
    return [&screen, picture](core::DField&, core::DTable& table) {
        const auto path = platform::joinPlainName(screen.folder(), account::QueueRow(table).source());
        const auto file = path ? platform::fileInfo(*path) : std::nullopt;
        return file ? QDateTime::fromSecsSinceEpoch(file->modified).toString(picture).toStdString() : "";
    };
}

}  // namespace

Columns::Columns(contracts::std_control& screen, RowPicture (*pictureOf)(const account::QueueRow&))
    : screen_(screen), pictures_(std::begin(kPictures), std::end(kPictures))
{
    screen.list().setBitmapFunc(
        [row = account::QueueRow(screen.table()), pictureOf](int, int) { return static_cast<int>(pictureOf(row)); });
}

Columns& Columns::bankId(int width)
{
    return add(column::kBankId, width, "ID");
}

Columns& Columns::status()
{
    const auto nameOfStatus = [names = readStatusNames()](core::DField& status, core::DTable&) {
        const auto found = std::ranges::find(names, status.asLong(), &StatusName::code);
        return found == names.end() ? "???" : found->name;
    };
    return add(column::kStatus, kStatusWidth, localised("STATUS", "Статус"_dos), nameOfStatus);
}

Columns& Columns::fileTime()
{
    add(column::kSource, kDateWidth, dateTitle(), modificationTime(screen_, "dd.MM.yyyy"));
    return add(column::kSource, kFileTimeWidth, timeTitle(), modificationTime(screen_, "HH:mm"));
}

Columns& Columns::rowTime()
{
    add(column::kDate, kDateWidth, dateTitle());
    return add(column::kTime, kRowTimeWidth, timeTitle());
}

Columns& Columns::comment()
{
    return add(column::kComment, kCommentWidth, localised("COMMENT", "Комментарий"_dos));
}

Columns& Columns::add(std::string_view field, int width, std::string_view title, contracts::CellText text)
{
    screen_.list().insertFieldCol(screen_.table().field(field), width, title, std::move(text),
                                  std::exchange(pictures_, {}));
    return *this;
}

}  // namespace queuedesk
