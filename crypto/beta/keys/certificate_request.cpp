#include "crypto/beta/keys/certificate_request.h"

#include "account/queue_bases.h"
#include "account/user.h"
#include "crypto/beta/library_error.h"
#include "crypto/beta/settings.h"
#include "crypto/providers/shared/dialogs/request_form.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/io/unique_name.h"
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

}  // namespace

int makeRequest(const certs::NameRecord& subject, std::string_view storedRequestFile, std::string_view storedKeyFolder,
                std::string_view password)
{
    const std::string requestFile = account::remakePath(storedRequestFile);
    const std::string keyFolder = account::remakePath(storedKeyFolder);
    const WinText step = "Создание запроса сертификата пользователя"_win;
    if (const Code code = certs::checkCarrier(keyFolder); code != Code::Ok) {
        showMesproError(code, "Инициализация ключей"_win);
        return certs::number(code);
    }
    auto keys = certs::Keys::loadFile(keyFolder + std::string(kSecretKeyFile), password);
    if (!keys && keys.code() == Code::KeyUnreadable) {
        wxf::wxfWinErrorMessage(
            "Ошибка чтения секретного ключа пользователя\nВероятно введен неправильный пароль."_win);
        return certs::number(keys.code());
    }
    const auto request = keys ? certs::makeRequest(*keys, subject) : certs::Outcome<std::string>(keys.code());
    const Code code = !request                                     ? request.code()
                      : platform::writeFile(requestFile, *request) ? Code::Ok
                                                                   : Code::WriteFailed;
    if (code != Code::Ok)
        showMesproError(code, step);
    return certs::number(code);
}

int requestCertificate(const WinText& name, std::string_view keyFolder, std::string_view password)
{
    const auto fields = providers::askRequestFields(
        {.country = "RU"_win, .commonName = name}, organizations(),
        {.caption = "Генерация сертификата", .limitsLengths = false, .requiresFields = false});
    if (!fields)
        return kCancelled;

    int made = kCancelled;
    const auto file = core::makeCountedFile(account::getSendPath(), [&](const std::string& path) {
        made = makeRequest(*fields, path, keyFolder, password);
        return made == 0;
    });
    if (!file) {
        if (made == kCancelled)
            wxf::wxfWinErrorMessage("Ошибка создания файла запроса !"_win);
        return made;
    }
    const std::string comment = formatText("Запрос на сертификат MESSAGE-PRO от %s"_dos, WIN2DOS(fields->commonName));
    if (!account::appendTask(*file, kRequestType, comment, account::QueueBase::Outgoing)) {
        wxf::errMsg(wxf::ErrorText::QueueRequest);
        return kNotQueued;
    }
    wxf::wxfWinShowMessage("Запрос на сертификат создан."_win);
    return 0;
}

}  // namespace sealbeta
