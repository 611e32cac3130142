/*
 * Carries out the key operations through the library's C calls and prepares the registration card
 * and the dates of a key. Stored folders are resolved with keyFolder just before a call, and the
 * password prompt is prepared ahead of a call that gets a secret folder. readKey and
 * changePassword tell the user about a failure, while makeKey and addPublicKey hand the code back.
 * A card passes from cardOf through writeCard into a text file, which printCard prints and then
 * removes.
 */
#include "crypto/gamma/keys/key_entries.h"

#include "account/user.h"
#include "contracts/document_lists.h"
#include "crypto/gamma/settings.h"
#include "crypto/gamma/token/library.h"
#include "kernel/data/binding/binding.h"
#include "kernel/report/report_form.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <ctime>

namespace sealgamma {
namespace {

// A date as dateText writes it: "05.03.2024" has ten characters.
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kKeyIdLength = 64;
constexpr std::size_t kPublicKeyLength = 200;
constexpr int kCardObject = 1;

/// What the library's output buffers take, with their terminators.
struct KeyBuffers {
    // All buffers start zeroed, so one that a call leaves untouched reads as an empty string; the
    // extra character is for the terminator.
    char created[kDateLength + 1]{};
    char valid[kDateLength + 1]{};
    char keyId[kKeyIdLength + 1]{};
    char publicKey[kPublicKeyLength + 1]{};

    // Copies each buffer up to its first zero, so the result does not depend on the buffers'
    // lifetime.
    [[nodiscard]] contracts::TokenKey key() const { return {created, valid, keyId, publicKey}; }
};

// True, without a message, for ZBR_OK; for any other code it shows one message and returns false,
// so callers need not report again.
bool tellKeyStoreFailure(int code)
{
    if (code == ZBR_OK)
        return true;
    if (code == ZBR_WRONG_PASSWORD)
        wxf::wxfWinErrorMessage("Пароль не верен"_win);
    else if (code == ZBR_KEY_FILE_UNREADABLE)
        wxf::wxfWinErrorMessage("Ошибка открытия файла с ключами\nПроверьте наличие файла"_win);
    else
        wxf::wxfWinErrorMessage(formatText("Ошибка код [%d]"_win, code));
    return false;
}

// Day and month are padded to two digits and the year to four: 5 March 2024 gives "05.03.2024".
std::string dateText(std::chrono::year_month_day date)
{
    return formatText("%02u.%02u.%04d", static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()),
                      static_cast<int>(date.year()));
}

}  // namespace

// The key comes back whatever the code is, so callers must look at the code before they use it.
MadeKey makeKey(std::string_view pubDir, std::string_view secDir, const WinText& name, const WinText& password,
                std::string_view created, std::string_view valid)
{
    preparePasswordPrompt(secDir);
    KeyBuffers made;
    // The strings made in the argument list live until the call returns, so the pointers are valid
    // during it but must not be kept.
    const int code = I_ZBRMakeKey(keyFolder(pubDir).c_str(), keyFolder(secDir).c_str(), name.bytes().c_str(),
                                  password.bytes().c_str(), std::string(created).c_str(), std::string(valid).c_str(),
                                  "1", made.keyId, made.publicKey);
    contracts::TokenKey key = made.key();
    // This call gives back only the id and the public key, so the dates are filled in from the
    // arguments.
    key.created = created;
    key.valid = valid;
    return {code, key};
}

std::optional<contracts::TokenKey> readKey(std::string_view pubDir, std::optional<std::string_view> secDir,
                                           const WinText& name, const WinText& password)
{
    const std::string secret = secDir ? keyFolder(*secDir) : std::string();
    if (secDir)
        preparePasswordPrompt(*secDir);
    KeyBuffers read;
    // A null pointer, not an empty path, tells the library that there is no secret folder.
    const int code = I_ZBRGetKey(keyFolder(pubDir).c_str(), secDir ? secret.c_str() : nullptr, name.bytes().c_str(),
                                 password.bytes().c_str(), read.created, read.valid, read.keyId, read.publicKey);
    return tellKeyStoreFailure(code) ? std::optional(read.key()) : std::nullopt;
}

bool changePassword(std::string_view secDir, const WinText& name, const WinText& oldPassword,
                    const WinText& newPassword)
{
    preparePasswordPrompt(secDir);
    return tellKeyStoreFailure(I_ZBRChangeContPsw(keyFolder(secDir).c_str(), name.bytes().c_str(),
                                                  oldPassword.bytes().c_str(), newPassword.bytes().c_str()));
}

// Returns the library's code without a message; both of its callers' concerns, the text and the
// decision, stay outside.
int addPublicKey(std::string_view pubDir, const WinText& name, std::string_view recordFile)
{
    preparePasswordPrompt(pubDir);
    return I_ZBRAddPubKey(keyFolder(pubDir).c_str(), name.bytes().c_str(), std::string(recordFile).c_str());
}

// Splits the public key into pairs for reading: "A1B2C3" becomes "A1:B2:C3". An odd last character
// stands alone, and an empty key gives an empty text.
contracts::KeyCard cardOf(std::string_view dosName, const contracts::TokenKey& key)
{
    std::string pairs;
    for (std::size_t at = 0; at < key.publicKey.size(); at += 2)
        pairs.append(at == 0 ? "" : ":").append(key.publicKey.substr(at, 2));
    return {std::string(dosName), pairs, key.keyId, key.created, key.valid, {}};
}

contracts::CardResult writeCard(const contracts::KeyCard& card, const std::string& dataFile)
{
    // The form and the writer live inside the lambda, so both are destroyed before the file is
    // removed below, whichever way it ends.
    const bool written = [&] {
        core::ReportForm form;
        core::FormMaker writer;
        if (!writer.open(dataFile))
            return false;
        if (!form.open(account::remakePath("data\\uktcard.sds"))) {
            wxf::wxfWinErrorMessage("Не найдена форма печати !"_win);
            return false;
        }
        // Texts reach the form by position: the five fixed ones first, then any further lines of
        // the card.
        std::vector<std::string> texts{card.name, card.publicKey, card.keyId, card.created, card.valid};
        texts.insert(texts.end(), card.more.begin(), card.more.end());
        writer.useObject(form.getObject(kCardObject));
        writer.report(texts);
        // Closing decides the outcome, so a file that could not be closed properly is removed as
        // well.
        return writer.close();
    }();
    if (written)
        return contracts::CardResult::Printed;
    platform::removeFile(dataFile);
    return contracts::CardResult::NoForm;
}

contracts::CardResult printCard(const contracts::KeyCard& card)
{
    const std::string dataFile = account::getUserPath() + "ukt.txt";
    if (const contracts::CardResult written = writeCard(card, dataFile); written != contracts::CardResult::Printed)
        return written;
    // Looked up at run time, so a missing print module ends in a message and NoPrinting.
    auto* printFile = core::getFunction("docdesk.dll", contracts::kPrintTitledFile);
    if (!printFile)
        wxf::wxfWinErrorMessage("Ошибка DLL печати"_win);
    else
        printFile(dataFile, "Карточка регистрации открытого ключа"_dos);
    // Removed whether or not printing was possible, so printFile has to be done with the file when
    // it returns.
    platform::removeFile(dataFile);
    return printFile ? contracts::CardResult::Printed : contracts::CardResult::NoPrinting;
}

contracts::KeyDates keyDates(std::chrono::year_month_day today, int yearsValid)
{
    using namespace std::chrono;
    year_month_day valid = today + years(yearsValid);
    // Adding years keeps day and month, which fails only for 29 February: 29.02.2024 plus one year
    // is no real date and becomes 28.02.2025, while plus four years stays 29.02.2028.
    if (!valid.ok())
        valid = year_month_day_last(valid.year(), month_day_last(valid.month()));
    return {dateText(today), dateText(valid)};
}

contracts::KeyDates keyDatesOfToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024. The day is the
    // local one, not that of UTC.
    const std::chrono::year_month_day today{std::chrono::year(local.tm_year + 1900),
                                            std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                            std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return keyDates(today, readKeyRules().yearsValid);
}

}  // namespace sealgamma
