#include "crypto/beta/requests/request_document.h"

#include "account/user.h"
#include "crypto/beta/library_error.h"
#include "crypto/providers/shared/dialogs/request_form.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "platform/certs/request.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/text.h"
#include "view/data_files.h"
#include "view/messages.h"
#include "view/page.h"
#include "view/session.h"

namespace sealbeta {
namespace {

namespace certs = platform::certs;

constexpr std::string_view kPrintScript = "sert_req.prn";
constexpr std::string_view kPrintSection = "SERT_REQ_MP";
constexpr int kPrintRefused = 0;
constexpr int kPrintWritten = 1;

certs::Outcome<certs::RequestRecord> readRequestFile(std::string_view path)
{
    const auto bytes = platform::readFile(path);
    return bytes ? certs::readRequest(*bytes) : certs::Outcome<certs::RequestRecord>(certs::Code::ReadFailed);
}

/// The print data: the subject's fields that are there, and the request's key and signature.
core::SimpleRecord printRecordOf(const certs::RequestRecord& request)
{
    const certs::NameRecord& subject = request.subject;
    const std::pair<const char*, const WinText*> fields[] = {{"Country", &subject.country},
                                                             {"StateOrProvince", &subject.stateOrProvince},
                                                             {"Locality", &subject.locality},
                                                             {"Organization", &subject.organization},
                                                             {"OrganizationalUnit", &subject.organizationalUnit},
                                                             {"Title", &subject.title},
                                                             {"CommonName", &subject.commonName},
                                                             {"EmailAddress", &subject.email}};
    core::SimpleRecord record;
    for (const auto& [key, value] : fields) {
        if (!value->empty())
            record.add(key, WIN2DOS(*value));
    }
    record.add("PublicKey", WIN2DOS(request.publicKey));
    record.add("Version", WIN2DOS(request.version));
    record.add("Signature", WIN2DOS(request.signature));
    return record;
}

}  // namespace

contracts::ShowResult showRequest(std::string_view fileName, std::string_view folder)
{
    if (fileName.empty()) {
        wxf::wxfWinShowMessage("Для создания сертификата восползуйтесь пуктом меню 'Кодирование'."_win);
        return contracts::ShowResult::Failed;
    }
    // The name comes from a queue row, so it may only name a file in that folder.
    const auto path = platform::joinPlainName(folder, fileName);
    const auto request = path ? readRequestFile(*path) : certs::Outcome<certs::RequestRecord>(certs::Code::ReadFailed);
    if (!request) {
        showMesproError(request.code(), "Чтение запроса на сертификат."_win);
        return contracts::ShowResult::Failed;
    }
    const certs::NameRecord& subject = request->subject;
    providers::showRequestFields({subject.country, subject.stateOrProvince, subject.locality, subject.organization,
                                  subject.organizationalUnit, subject.title, subject.commonName, subject.email});
    return contracts::ShowResult::AsForm;
}

void quickViewRequest(std::string_view path, const contracts::AddLine& addLine)
{
    const auto request = readRequestFile(path);
    if (!request) {
        addLine(WIN2DOS(
            formatText("Ошибка чтения файла сертификата. Код (Message-Pro) %d"_win, certs::number(request.code()))));
        return;
    }
    addLine(WIN2DOS("Запрос на получение сертификата"_win));
    addLine(WIN2DOS(formatText("   Организация '%s'"_win, request->subject.organization)));
    addLine(WIN2DOS(formatText("   Имя пользователя '%s'"_win, request->subject.commonName)));
}

void printRequest(std::string_view path, std::string_view outputPath, const contracts::AddFile& addFile)
{
    const core::ProgramHandle script = core::_loadProgram(wxf::dataPath(kPrintScript));
    const auto request = script ? readRequestFile(path) : certs::Outcome<certs::RequestRecord>(certs::Code::ReadFailed);
    if (!request)
        return;

    core::SimpleTask task;
    core::SimpleSection& section = task.add(kPrintSection);
    section.add(printRecordOf(*request));
    core::VarList arguments;
    arguments.add(&task);
    arguments.add(account::getZBR_INIT());
    const core::DField& errorText = arguments.add(std::string_view());
    arguments.add(outputPath);
    core::DField result(core::FT_SHORT);

    const wxf::EngineScope scope;
    wxf::setWXF_Task(&task, &section, section.get());
    if (!core::_runProgram(script.get(), "main", &result, &arguments))
        wxf::wxfErrorMessage(core::_getRunError(script.get()));
    else if (result.asInt() == kPrintRefused)
        wxf::wxfErrorMessage(errorText.asString());
    else if (result.asInt() == kPrintWritten)
        addFile(outputPath);
    wxf::setWXF_Task(nullptr, nullptr, nullptr);
}

}  // namespace sealbeta
