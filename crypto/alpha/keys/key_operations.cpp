#include "crypto/alpha/keys/key_operations.h"

#include "crypto/alpha/keys/installation_settings.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/providers/shared/dialogs/carrier_question.h"
#include "kernel/data/io/paths.h"
#include "platform/certs/carrier.h"
#include "platform/certs/engine.h"
#include "platform/certs/keys.h"
#include "platform/os/file_name.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace sealalpha {
namespace {

using contracts::CertCode;
using platform::certs::Code;

constexpr std::string_view kDefaultCarrier = "a:/";

int numberOf(CertCode code)
{
    return static_cast<int>(code);
}

/// Makes the carrier, or leaves what is there as it was. The question comes whenever the path finds a carrier, also
/// one that the floppy finds only in the folder every installation once shared, which a new carrier leaves in place.
Code makeCarrier(const std::string& path, std::string_view shownPath)
{
    Code code = platform::certs::checkCarrier(path) == Code::Ok ? Code::CarrierExists
                                                                : platform::certs::createCarrier(path, false);
    if (code == Code::CarrierExists &&
        providers::replaceCarrierConfirmed(shownPath,
                                           providers::carrierOwners(path, contracts::kCertificateKeySection)))
        code = platform::certs::createCarrier(path, true);
    if (code != Code::Ok && code != Code::CarrierExists && code != Code::Cancelled)
        libraryError(code, "Создание ключевого носителя"_win);
    return code;
}

}  // namespace

int checkKeyCarrier(std::string_view carrierPath)
{
    if (const Code code = platform::certs::startEngine(); code != Code::Ok)
        return platform::certs::number(code);
    return platform::certs::number(platform::certs::checkCarrier(resolved(carrierPath)));
}

std::string keyNameOn(std::string_view carrierPath, std::string_view keyFile)
{
    if (keyFile.empty() || platform::certs::startEngine() != Code::Ok)
        return std::string(keyFile);
    const auto keys = platform::certs::listKeys(resolved(carrierPath));
    if (!keys)
        return std::string(keyFile);
    const std::string wanted = platform::foldedName(core::getFileName(keyFile));
    for (const platform::certs::KeyInfo& key : *keys)
        if (key.name == keyFile || platform::foldedName(core::getFileName(key.file)) == wanted)
            return key.name;
    return std::string(keyFile);
}

contracts::TextResult makeKey(bool createCarrier, std::string_view carrierPath, const WinText& password)
{
    const std::string_view shown = carrierPath.empty() ? kDefaultCarrier : carrierPath;
    const std::string path = resolved(shown);
    const KeyLibrary library({});
    if (!library)
        return {library.code(), {}};
    if (createCarrier) {
        if (const Code code = makeCarrier(path, shown); code != Code::Ok)
            return {platform::certs::number(code), {}};
    }

    const InstallationSettings settings = readInstallationSettings();
    const wxf::WaitMessage wait("Подождите немного ...."_dos);
    const auto key =
        platform::certs::generateKey(path, {.algorithm = settings.algorithm, .password = keyPassword(password)});
    if (!key) {
        libraryError(key.code(), key.code() == Code::UnknownAlgorithm ? "Установка алгоритма ключевания"_win
                                                                      : "Генерация ключа"_win);
        return {platform::certs::number(key.code()), {}};
    }
    return {0, key->name};
}

int changeKeyPassword(std::string_view carrierPath, const WinText& newPassword, const WinText& oldPassword)
{
    const std::string path = resolved(carrierPath);
    const KeyLibrary library(carrierPath);
    if (!library) {
        libraryInitError(library.code());
        return library.code();
    }
    const wxf::WaitMessage wait("Подождите немного ...."_dos);
    const std::string newKeyPassword = keyPassword(newPassword);
    // The old password in the DOS code page, and for a key that it does not open, from that key on, as typed.
    std::vector<std::string> oldForms{keyPassword(oldPassword)};
    if (oldPassword.bytes() != oldForms.front())
        oldForms.push_back(oldPassword.bytes());
    const Code code = platform::certs::changePasswords(path, oldForms, newKeyPassword);

    switch (code) {
    case Code::Ok:
        break;
    case Code::WrongOldPassword:
        wxf::wxfWinErrorMessage("Неправильный пароль"_win);
        break;
    case Code::NoCarrier:
        wxf::wxfWinErrorMessage("Секретные ключи не обнаружены !"_win);
        break;
    default:
        libraryError(code, "Смена пароля секретного ключа"_win);
    }
    return platform::certs::number(code);
}

int checkKeyPassword(std::string_view carrierPath, const WinText& password)
{
    const KeyLibrary library(carrierPath);
    if (!library) {
        libraryInitError(library.code());
        return library.code();
    }
    bool rejected = false;
    const auto keys =
        platform::certs::Keys::load(resolved(carrierPath), keyPassword(password), [&](const platform::certs::KeyInfo&) {
            if (!rejected)
                wxf::wxfWinShowMessage("Пароль не верен !"_win);
            rejected = true;
        });
    if (!keys) {
        libraryError(keys.code(), "Считывание секретных ключей"_win);
        return platform::certs::number(keys.code());
    }
    return rejected ? numberOf(CertCode::WrongPassword) : 0;
}

int checkCertificateKey(std::string_view certFile, std::string_view carrierPath, const WinText& password)
{
    const KeyLibrary library(carrierPath);
    if (!library) {
        libraryInitError(library.code());
        return library.code();
    }
    const Code code =
        platform::certs::checkKeyCertificate(resolved(carrierPath), keyPassword(password), resolved(certFile));
    if (code == Code::Ok)
        return 0;
    // The library opens a token carrier before it reads a key from it, so a token gone from its reader fails as an
    // open does, and not as a key that the password does not open.
    if (code == Code::TokenAbsent) {
        libraryInitError(platform::certs::number(code));
        return platform::certs::number(code);
    }
    return code == Code::NoKey || code == Code::KeyUnreadable ? numberOf(CertCode::ForeignCertificate)
                                                              : platform::certs::number(code);
}

}  // namespace sealalpha
