/*
 * Builds certificate requests from the secret key on a carrier and delivers them in one of two
 * ways. makeRequest writes the request to a file the caller names, while requestCertificate asks
 * the user for the subject and queues the result as a document. Both go through requestOf, which
 * checks the carrier, loads the key and makes the request, in that order. Failures are shown where
 * they occur, so the returned number is for the caller's decisions and needs no second message.
 */
#include "crypto/beta/keys/certificate_request.h"

#include "account/queued_document.h"
#include "account/user.h"
#include "crypto/beta/library_error.h"
#include "crypto/beta/settings.h"
#include "crypto/providers/shared/dialogs/request_form.h"
#include "crypto/providers/shared/task_settings.h"
#include "platform/certs/carrier.h"
#include "platform/certs/keys.h"
#include "platform/certs/request.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/ui/text.h"
#include "view/messages.h"

namespace sealbeta {

namespace certs = platform::certs;
using certs::Code;

namespace {

constexpr int kRequestType = 266;
constexpr int kNotQueued = 1000;
constexpr int kCancelled = 1;

// The payers' names offered in the request form, converted from the DOS encoding they are stored
// in. Without the section the list is empty; blank names are left out and repeated ones stay.
std::vector<WinText> organizations()
{
    std::vector<WinText> names;
    if (const core::SimpleSection* payers = providers::getSection("SetPlat")) {
        for (const core::SimpleRecord& payer : *payers) {
            if (!payer.asString("NAME_PLAT").empty())
                names.push_back(DOS2WIN(payer.asString("NAME_PLAT")));
        }
    }
    return names;
}

WinText requestStep()
{
    return "Создание запроса сертификата пользователя"_win;
}

/// The request for the carrier's key; nothing after a message.
certs::Outcome<std::string> requestOf(const certs::NameRecord& subject, std::string_view storedKeyFolder,
                                      std::string_view password)
{
    const std::string keyFolder = account::remakePath(storedKeyFolder);
    if (const Code code = certs::checkCarrier(keyFolder); code != Code::Ok) {
        showMesproError(code, "Инициализация ключей"_win);
        return code;
    }
    auto keys = certs::Keys::loadFile(keyFolder + std::string(kSecretKeyFile), password);
    // This code has its own message, since a wrong password is the likely cause. Returning here
    // keeps the general error window from following it.
    if (!keys && keys.code() == Code::KeyUnreadable) {
        wxf::wxfWinErrorMessage(
            "Ошибка чтения секретного ключа пользователя\nВероятно введен неправильный пароль."_win);
        return keys.code();
    }
    // Any other loading failure is carried over into the request's outcome, so the single check
    // below reports both a key that did not load and a request that could not be made.
    auto request = keys ? certs::makeRequest(*keys, subject) : certs::Outcome<std::string>(keys.code());
    if (!request)
        showMesproError(request.code(), requestStep());
    return request;
}

}  // namespace

int makeRequest(const certs::NameRecord& subject, std::string_view storedRequestFile, std::string_view storedKeyFolder,
                std::string_view password)
{
    const auto request = requestOf(subject, storedKeyFolder, password);
    if (!request)
        return certs::number(request.code());
    // The target file is touched only after the request exists, so a bad carrier or password
    // leaves an earlier file as it was.
    if (!platform::writeFile(account::remakePath(storedRequestFile), *request)) {
        showMesproError(Code::WriteFailed, requestStep());
        return certs::number(Code::WriteFailed);
    }
    return 0;
}

int requestCertificate(const WinText& name, std::string_view keyFolder, std::string_view password)
{
    const auto fields = providers::askRequestFields(
        {.country = "RU"_win, .commonName = name}, organizations(),
        {.caption = "Генерация сертификата", .limitsLengths = false, .requiresFields = false});
    // Cancelling the form gives 1 without a message, before the carrier or the key is read.
    if (!fields)
        return kCancelled;
    const auto request = requestOf(*fields, keyFolder, password);
    if (!request)
        return certs::number(request.code());

    // The queue comment is DOS text, so the name from the form is converted before it is inserted.
    const std::string comment = formatText("Запрос на сертификат MESSAGE-PRO от %s"_dos, WIN2DOS(fields->commonName));
    const auto queued = account::queueDocument({}, *request, kRequestType, comment);
    if (!queued) {
        // Two kinds of failure are kept apart. NotWritten means the file itself failed and gives
        // the WriteFailed number; any other gives 1000 with the queue's own message, as the
        // request was made but not queued.
        if (queued.failure() != account::QueueFailure::NotWritten) {
            wxf::errMsg(queued.failure());
            return kNotQueued;
        }
        wxf::wxfWinErrorMessage("Ошибка создания файла запроса !"_win);
        return certs::number(Code::WriteFailed);
    }
    wxf::wxfWinShowMessage("Запрос на сертификат создан."_win);
    return 0;
}

}  // namespace sealbeta
