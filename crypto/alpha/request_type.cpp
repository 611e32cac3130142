// sealalpha serves the type of the certificate requests that its settings queue: it shows them, gives their
// quick-view lines and prints them.

#include "contracts/document_type.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/providers/shared/dialogs/request_form.h"
#include "crypto/providers/shared/module_entry.h"
#include "crypto/providers/shared/requests/request_print.h"
#include "kernel/data/io/paths.h"
#include "platform/certs/request.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/ui_thread.h"
#include "view/messages.h"

namespace sealalpha {
namespace {

// Both ways to fail come back in one Outcome, so a caller tests once and reads the code to tell
// them apart: ReadFailed when the file gives no bytes, otherwise the code that readRequest() gives
// for bytes it cannot take.
platform::certs::Outcome<platform::certs::RequestRecord> readRequestFile(std::string_view path)
{
    const auto bytes = platform::readFile(path);
    if (!bytes)
        return platform::certs::Code::ReadFailed;
    return platform::certs::readRequest(*bytes);
}

}  // namespace

EXPORTED contracts::ShowResult _showTask(int /*type*/, std::string_view fileName, std::string_view folder,
                                         std::string_view /*comment*/, bool /*exact*/)
{
    return platform::guardExport(contracts::ShowResult::Failed, [&] {
        // An empty name means there is no request to open, so the user is sent to the menu where
        // one is made and the path is never built.
        if (fileName.empty()) {
            wxf::wxfWinShowMessage("Для создания сертификата восползуйтесь пуктом меню 'Кодирование'."_win);
            return contracts::ShowResult::Failed;
        }
        // The name comes from a queue row, so it may only name a file in that folder.
        const auto path = platform::joinPlainName(folder, fileName);
        // A name that joinPlainName() refuses ends as ReadFailed, the same as an unreadable file,
        // so one message serves both. The Outcome is spelled out because both arms of the
        // conditional need one type.
        const auto request =
            path ? readRequestFile(*path)
                 : platform::certs::Outcome<platform::certs::RequestRecord>(platform::certs::Code::ReadFailed);
        if (!request) {
            libraryError(request.code(), "Чтение запроса на сертификат."_win);
            return contracts::ShowResult::Failed;
        }
        providers::showRequestFields(request->subject);
        return contracts::ShowResult::AsText;
    });
}
CHECK_EXPORT(contracts::kShowTask, _showTask);

// Unlike _showTask, this opens no message window when the file cannot be read: the error becomes
// the only line added, and the result is still true.
EXPORTED bool _QUICK_VIEW(core::DTable& /*row*/, std::string_view path, bool /*exact*/, int /*lineLimit*/,
                          const contracts::AddLine& addLine)
{
    return platform::guardExport(false, [&] {
        const auto request = readRequestFile(path);
        if (!request) {
            addLine(formatText("Ошибка чтения файла сертификата. Код (Message-Pro) %d"_dos,
                               platform::certs::number(request.code())));
            return true;
        }
        addLine("Запрос на получение сертификата"_dos);
        // The subject's fields are converted because the format text is cp866; unconverted, one
        // line would mix two encodings.
        addLine(formatText("   Организация '%s'"_dos, WIN2DOS(request->subject.organization)));
        addLine(formatText("   Имя пользователя '%s'"_dos, WIN2DOS(request->subject.commonName)));
        return true;
    });
}
CHECK_EXPORT(contracts::kQuickView, _QUICK_VIEW);

EXPORTED bool _PRINT_DOC(core::DTable& /*row*/, std::string_view path, std::string_view outputPath, bool /*exact*/,
                         const contracts::AddFile& addFile, const contracts::IsCancelled& /*isCancelled*/)
{
    // The path goes on unread, and isCancelled is not consulted here.
    return providers::enterModule([&] { return providers::printRequestDocument(path, outputPath, addFile); });
}
CHECK_EXPORT(contracts::kPrintDoc, _PRINT_DOC);

}  // namespace sealalpha
