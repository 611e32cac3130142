/*
 * Presents a stored certificate request, either in a read-only form or as lines for the quick-view
 * pane. Both routes read and parse the file through readRequestFile, then differ in how they
 * report a failure: showRequest opens the error window, quickViewRequest writes the code into the
 * pane.
 */
#include "crypto/beta/requests/request_document.h"

#include "crypto/beta/library_error.h"
#include "crypto/providers/shared/dialogs/request_form.h"
#include "platform/certs/request.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/text.h"
#include "view/messages.h"

namespace sealbeta {
namespace {

namespace certs = platform::certs;

// A file that cannot be read gives ReadFailed, and one that cannot be parsed gives the parser's
// code, so callers have one outcome to check.
certs::Outcome<certs::RequestRecord> readRequestFile(std::string_view path)
{
    const auto bytes = platform::readFile(path);
    return bytes ? certs::readRequest(*bytes) : certs::Outcome<certs::RequestRecord>(certs::Code::ReadFailed);
}

}  // namespace

contracts::ShowResult showRequest(std::string_view fileName, std::string_view folder)
{
    // An empty name means a new document; the user is told where to go instead.
    if (fileName.empty()) {
        wxf::wxfWinShowMessage("Для создания сертификата восползуйтесь пуктом меню 'Кодирование'."_win);
        return contracts::ShowResult::Failed;
    }
    // The name comes from a queue row, so it may only name a file in that folder.
    const auto path = platform::joinPlainName(folder, fileName);
    // A name that joinPlainName refuses is treated like an unreadable file, and nothing is opened.
    const auto request = path ? readRequestFile(*path) : certs::Outcome<certs::RequestRecord>(certs::Code::ReadFailed);
    if (!request) {
        showMesproError(request.code(), "Чтение запроса на сертификат."_win);
        return contracts::ShowResult::Failed;
    }
    providers::showRequestFields(request->subject);
    return contracts::ShowResult::AsText;
}

void quickViewRequest(std::string_view path, const contracts::AddLine& addLine)
{
    const auto request = readRequestFile(path);
    if (!request) {
        // The text is composed in the Windows encoding and converted as a whole, because the
        // pane's lines are passed on in DOS encoding.
        addLine(WIN2DOS(
            formatText("Ошибка чтения файла сертификата. Код (Message-Pro) %d"_win, certs::number(request.code()))));
        return;
    }
    addLine(WIN2DOS("Запрос на получение сертификата"_win));
    addLine(WIN2DOS(formatText("   Организация '%s'"_win, request->subject.organization)));
    addLine(WIN2DOS(formatText("   Имя пользователя '%s'"_win, request->subject.commonName)));
}

}  // namespace sealbeta
