#include "crypto/alpha/dialogs/signature_actions.h"

#include "account/user.h"
#include "contracts/certificate_module.h"
#include "contracts/crypto_module.h"
#include "crypto/alpha/certificates/stored_paths.h"
#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/dialogs/import_dialog.h"
#include "crypto/alpha/keys/installation_settings.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/alpha/keys/key_operations.h"
#include "crypto/alpha/keys/reserve_copy.h"
#include "crypto/providers/shared/dialogs/key_dialog.h"
#include "crypto/providers/shared/dialogs/key_folders_dialog.h"
#include "crypto/providers/shared/folder_name.h"
#include "platform/certs/carrier.h"
#include "platform/certs/certificate.h"
#include "platform/certs/trust.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <algorithm>

namespace sealalpha {
namespace {

using platform::certs::Certificate;

// An import installs two certificates, and tells which of them failed.
const StoreTexts kClientTexts{.cannotCopy = "Ошибка копирования файла сертификата подписи\n"_win};
const StoreTexts kAuthorityTexts{.cannotCreate = "Ошибка создания директории для сертификата авторитета\n"_win,
                                 .cannotCopy = "Ошибка копирования файла сертификата авторитета\n"_win,
                                 .cannotCopyToToken = "Ошибка копирования файла сертификата авторитета на eToken "_win};

/// The owner's name and password, and where the keys and certificates go; nothing when the user cancelled.
struct NewSignature {
    providers::KeyEntry key;
    std::string carrier;
    std::string certificates;
};

std::optional<NewSignature> askNewSignature(const NameCheck& refuses)
{
    auto key = providers::askKeyEntry(providers::KeyDialogMode::NewKey);
    if (!key)
        return std::nullopt;
    // Only the first signature of a name is ever used, whether it was created or registered.
    if (refuses(key->name)) {
        wxf::wxfWinErrorMessage("Дублирование имени ключа"_win);
        return std::nullopt;
    }
    const std::string folder = providers::keyFolderName(WIN2DOS(key->name));
    const std::string carrier = account::remakePath("mespro\\" + folder);
    const auto chosen = providers::chooseKeyDirs(
        std::nullopt, {carrier, carrier + "\\cert\\"},
        {.floppySubfolders = readInstallationSettings().floppySubfolders,
         .subFolder = folder,
         .tokenPresent = [](std::string_view path) { return platform::certs::tokenPresent(path); }});
    if (!chosen)
        return std::nullopt;
    return NewSignature{std::move(*key), withSeparator(storedInInstallation(chosen->carrier)),
                        storedInInstallation(chosen->certificates)};
}

/// The certificates of the folder that are made out to the owner, the newest first.
std::vector<std::string> certificatesOf(const WinText& owner, std::string_view folder)
{
    std::vector<std::pair<std::time_t, std::string>> found;
    for (const std::string& file : platform::certs::certificateFiles(resolved(folder))) {
        const auto certificate = Certificate::readFile(file);
        if (certificate && certificate->record().subject.commonName == owner)
            found.emplace_back(certificate->notBefore(), file);
    }
    std::ranges::stable_sort(found, std::greater{}, &std::pair<std::time_t, std::string>::first);
    std::vector<std::string> files;
    for (auto& [issued, file] : found)
        files.push_back(std::move(file));
    return files;
}

/// The carrier that a registration takes its keys from. A reserve copy onto the floppy keeps them in the signature's
/// own folder, which the floppy of the key-folder dialog names only under LDIR and for a name of one word; when the
/// floppy named holds no keys, that folder is the carrier.
std::string registeredCarrier(const NewSignature& signature)
{
    if (!platform::certs::isFloppyPath(signature.carrier) || checkKeyCarrier(signature.carrier) == 0)
        return signature.carrier;
    std::string reserve = floppyReserveFolder(WIN2DOS(signature.key.name));
    return checkKeyCarrier(reserve) == 0 ? reserve : signature.carrier;
}

std::string bareName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::optional<CreatedSignature> createSignatureRecord(const NameCheck& refuses)
{
    const auto signature = askNewSignature(refuses);
    if (!signature)
        return std::nullopt;
    const auto made = makeKey(true, signature->carrier, signature->key.password);
    if (made.code == static_cast<int>(contracts::CertCode::Cancelled))
        wxf::wxfWinShowMessage("Ошибка создания ключевого носителя"_win);
    if (made.code != 0)
        return std::nullopt;
    return CreatedSignature{core::SimpleRecord{{std::string(contracts::kSignatureName), WIN2DOS(signature->key.name)},
                                               {std::string(contracts::kSignatureRole), "0"},
                                               {std::string(contracts::kKeyPath), signature->carrier},
                                               {std::string(contracts::kCertPath), signature->certificates},
                                               {std::string(contracts::kCertFile), ""},
                                               {"CertBank", ""}},
                            signature->key.password};
}

std::optional<core::SimpleRecord> registerSignatureRecord(contracts::SignerRole role, const NameCheck& refuses)
{
    auto signature = askNewSignature(refuses);
    if (!signature)
        return std::nullopt;
    signature->carrier = registeredCarrier(*signature);
    const std::vector<std::string> candidates = certificatesOf(signature->key.name, signature->certificates);
    if (candidates.empty()) {
        wxf::wxfWinErrorMessage("Файл ключа с именем владельца "_win + signature->key.name + " не найден !"_win);
        return std::nullopt;
    }
    // After a key change the folder holds the old certificate too: the one that the key opens is the signature's.
    // Without its token no certificate can be tried, and the check has said so.
    std::optional<std::string> belonging;
    for (const std::string& file : candidates) {
        const int checked = checkCertificateKey(file, signature->carrier, signature->key.password);
        if (checked == platform::certs::number(platform::certs::Code::TokenAbsent))
            return std::nullopt;
        if (checked == 0) {
            belonging = file;
            break;
        }
    }
    if (!belonging) {
        wxf::wxfWinErrorMessage("Файл сертификата найден, но не соответсвует существующему секретному ключу или "
                                "неверно задан пароль к секретному ключу."_win);
        return std::nullopt;
    }
    return core::SimpleRecord{{std::string(contracts::kSignatureName), WIN2DOS(signature->key.name)},
                              {std::string(contracts::kSignatureRole), std::to_string(static_cast<int>(role))},
                              {std::string(contracts::kKeyPath), signature->carrier},
                              {std::string(contracts::kCertPath), signature->certificates},
                              {std::string(contracts::kCertFile), bareName(*belonging)}};
}

void changeSignaturePassword(const WinText& name, std::string_view carrier)
{
    const auto key = providers::askKeyEntry(providers::KeyDialogMode::Change, name);
    if (key && changeKeyPassword(carrier, key->newPassword, key->password) == 0)
        wxf::wxfWinShowMessage("Пароль успешно изменен."_win);
}

bool importCertificates(core::SimpleRecord& signature, contracts::SignerRole role)
{
    const auto files = askImportFiles(DOS2WIN(signature.asString(contracts::kSignatureName)));
    if (!files)
        return false;
    // Stored beside what is there, never over it: the working certificate stays until this one is installed.
    const auto stored = copyCertificate(signature.asString(contracts::kCertPath), files->client, kClientTexts);
    if (stored.code != 0)
        return false;
    const std::string carrier = withSeparator(signature.asString(contracts::kKeyPath));
    if (copyCertificate(platform::certs::authorityFolder(carrier), files->authority, kAuthorityTexts).code != 0)
        return false;

    signature.add(contracts::kCertFile, bareName(stored.text));
    signature.add(contracts::kSignatureRole, static_cast<std::int64_t>(role));
    const WinText roleText = role == contracts::SignerRole::First    ? "1-я подпись"_win
                             : role == contracts::SignerRole::Second ? "2-я подпись"_win
                                                                     : "подпись оператора"_win;
    wxf::wxfWinShowMessage(formatText("Сертификат установлен. Подпись готова к использованию.\nТип подписи - %s.\n "
                                      "При необходимости изменить значение можно в панели 'Тип'."_win,
                                      roleText));
    return true;
}

}  // namespace sealalpha
