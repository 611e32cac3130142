// The three hooks of a document type, for the certificate requests that the lists show.

#include "contracts/document_type.h"
#include "crypto/alpha/entry.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/providers/shared/requests/request_document.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"

namespace sealalpha {

using contracts::ShowResult;

EXPORTED ShowResult _showTask(int /*type*/, std::string_view fileName, std::string_view folder,
                              std::string_view /*comment*/, bool /*exact*/)
{
    return enter([&] {
        const auto tell = [](int code, const WinText& step) { libraryError(code, step); };
        return providers::showRequest(fileName, folder, tell) ? ShowResult::AsText : ShowResult::Failed;
    });
}
CHECK_EXPORT(contracts::kShowTask, _showTask);

EXPORTED bool _QUICK_VIEW(core::DTable& /*row*/, std::string_view path, bool /*exact*/, int /*lineLimit*/,
                          const contracts::AddLine& addLine)
{
    enterVoid([&] {
        for (const std::string& line : providers::quickViewLines(path))
            addLine(line);
    });
    return true;
}
CHECK_EXPORT(contracts::kQuickView, _QUICK_VIEW);

// The lists print what addFile is handed and keep a copy, so the text file is not needed afterwards.
EXPORTED bool _PRINT_DOC(core::DTable& /*row*/, std::string_view path, std::string_view outputPath, bool /*exact*/,
                         const contracts::AddFile& addFile, const contracts::IsCancelled& /*isCancelled*/)
{
    enterVoid([&] {
        core::SimpleTask task;
        providers::printRequestScript("sert_req.prn", task, outputPath, path, addFile);
    });
    platform::removeFile(outputPath);
    return true;
}
CHECK_EXPORT(contracts::kPrintDoc, _PRINT_DOC);

}  // namespace sealalpha
