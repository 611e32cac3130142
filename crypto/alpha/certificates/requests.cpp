/*
 * Builds certificate requests from the keys of a carrier, writes them to files and reads back what
 * such a file holds. The two makers share one path: a KeyLibrary is opened, openKeys loads the
 * keys with the password, the layer builds the request and save writes it. The three readers open
 * the library too, but then go through readRecord and need no password. Helpers that return an
 * optional put the reason for an empty one into an int& code, which starts at 0 and stays 0 on
 * success.
 */
#include "crypto/alpha/certificates/requests.h"

#include "crypto/alpha/certificates/names.h"
#include "crypto/alpha/keys/key_library.h"
#include "platform/certs/request.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

namespace sealalpha {
namespace {

using platform::certs::Code;
using platform::certs::number;

const WinText kRequestStep = "Создание запроса сертификата пользователя"_win;
const WinText kReadRequestStep = "Чтение файла запроса на сертификат"_win;

int tellWrongPassword()
{
    wxf::wxfWinErrorMessage("Ошибка чтения секретного ключа пользователя\nВероятно введен неправильный пароль."_win);
    return number(Code::KeyUnreadable);
}

/// Keys that the password opens; nothing after a message when it opens none.
std::optional<platform::certs::Keys> openKeys(std::string_view carrierPath, const WinText& password, int& code)
{
    auto keys = platform::certs::Keys::load(resolved(carrierPath), keyPassword(password));
    if (!keys) {
        libraryError(keys.code(), kRequestStep);
        code = number(keys.code());
        return std::nullopt;
    }
    // Loading can succeed and still yield no keys. That is told as a wrong password, not as an
    // empty carrier.
    if (keys->empty()) {
        code = tellWrongPassword();
        return std::nullopt;
    }
    return std::move(keys).value();
}

/// Writes the request; a request that cannot be written leaves nothing behind.
int save(const platform::certs::Outcome<std::string>& request, std::string_view requestFile)
{
    // The request arrives unchecked from the layer, so a failure to build it is handled here for
    // both makers. NoKey and KeyUnreadable both come back as the number of KeyUnreadable; other
    // codes keep their own number.
    if (!request) {
        if (request.code() == Code::NoKey || request.code() == Code::KeyUnreadable)
            return tellWrongPassword();
        libraryError(request.code(), kRequestStep);
        return number(request.code());
    }
    if (!platform::writeFile(resolved(requestFile), *request, platform::Durability::OldOrNew)) {
        libraryError(Code::WriteFailed, kRequestStep);
        return number(Code::WriteFailed);
    }
    return 0;
}

/// The request's contents; nothing after a message.
std::optional<platform::certs::RequestRecord> readRecord(std::string_view requestFile, int& code, bool tell = true)
{
    const auto bytes = platform::readFile(resolved(requestFile));
    // An unreadable file is turned into an Outcome with ReadFailed, so that it and a malformed
    // request leave through the same branch below.
    auto record = bytes ? platform::certs::readRequest(*bytes)
                        : platform::certs::Outcome<platform::certs::RequestRecord>(Code::ReadFailed);
    if (!record) {
        // The code is set even when tell is false; only the message is held back.
        code = number(record.code());
        if (tell)
            libraryError(record.code(), kReadRequestStep);
        return std::nullopt;
    }
    return std::move(record).value();
}

}  // namespace

int makeRequest(const contracts::NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                const WinText& password, std::string_view keyName)
{
    // The library is a local so that it lives until save has returned.
    const KeyLibrary library(carrierPath);
    if (!library)
        return library.code();
    int code = 0;
    const auto keys = openKeys(carrierPath, password, code);
    if (!keys)
        return code;
    return save(platform::certs::makeRequest(*keys, subjectOf(subject), keyName), requestFile);
}

int makePlannedRequest(const contracts::NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                       const WinText& password, std::string_view currentCertFile, std::string_view newKeyName)
{
    const KeyLibrary library(carrierPath);
    if (!library)
        return library.code();
    int code = 0;
    const auto keys = openKeys(carrierPath, password, code);
    if (!keys)
        return code;
    // Read after the keys are open, so a wrong password is told before a bad certificate file, and
    // nothing has been written yet in either case.
    const auto current = platform::certs::Certificate::readFile(resolved(currentCertFile));
    if (!current) {
        libraryError(current.code(), kRequestStep);
        return number(current.code());
    }
    return save(platform::certs::makePlannedRequest(*keys, subjectOf(subject), newKeyName, *current), requestFile);
}

int readRequestSubject(std::string_view requestFile, std::string_view carrierPath, contracts::NameFields& subject)
{
    const KeyLibrary library(carrierPath);
    if (!library) {
        libraryInitError(library.code());
        return library.code();
    }
    int code = 0;
    const auto record = readRecord(requestFile, code);
    // When the request cannot be read, the caller's subject stays as it was and the code carries
    // the reason.
    if (record)
        copyPresent(record->subject, subject);
    return code;
}

contracts::TextResult requestPublicKey(std::string_view requestFile)
{
    const KeyLibrary library({});
    if (!library) {
        libraryInitError(library.code());
        return {library.code(), {}};
    }
    int code = 0;
    const auto record = readRecord(requestFile, code);
    // A failed read gives an empty text beside the non-zero code, so callers must look at the code
    // first.
    return {code, record ? record->publicKey.bytes() : std::string()};
}

contracts::TextResult requestFingerprint(std::string_view requestFile)
{
    const KeyLibrary library({});
    if (!library) {
        libraryInitError(library.code());
        return {library.code(), {}};
    }
    int code = 0;
    // readRecord keeps quiet here because the message below covers both an unreadable request and
    // one without a fingerprint; otherwise the user would get two. Its code is dropped as well:
    // both cases return 1.
    const auto record = readRecord(requestFile, code, false);
    if (!record || record->fingerprint.empty()) {
        wxf::wxfWinErrorMessage("Ошибка получения свертки запроса на сертификат"_win);
        return {1, {}};
    }
    return {0, record->fingerprint.bytes()};
}

}  // namespace sealalpha
