/*
 * Puts the module's paths and texts into the form the token library takes, and its results into
 * the module's own. preparePasswordPrompt must come before a library call on a token folder, as it
 * registers the callback that asks the user.
 */
#include "crypto/gamma/token/library.h"

#include "account/user.h"
#include "crypto/providers/shared/dialogs/token_password_form.h"
#include "platform/os/format_text.h"

#include <QApplication>
#include <cstring>

namespace sealgamma {
namespace {

int tokenPasswordCallback(char* buffer, int size, int, int)
{
    if (size <= 0)
        return 0;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    const WinText password = providers::askTokenPassword().value_or(WinText());
    // The last byte stays zero as the terminator: with a size of 9, a password of 12 bytes is cut
    // to 8. A prompt without an answer gives length 0.
    const std::size_t length = std::min(password.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, password.bytes().data(), length);
    return static_cast<int>(length);
}

}  // namespace

std::vector<WinText> signersOf(ZbrContext* context)
{
    std::vector<WinText> signers;
    for (const std::string& name : ukt::signerNames(context))
        signers.push_back(WinText::fromBytes(name));
    return signers;
}

void preparePasswordPrompt(std::string_view folder)
{
    // A program without windows, such as ukt_make, leaves the token to the password of the library's settings.
    if (isTokenPath(folder) && QApplication::instance())
        I_ZBRSetETokenPasswordCallbackFun(tokenPasswordCallback);
}

std::string keyFolder(std::string_view stored)
{
    return isTokenPath(stored) ? std::string(stored) : account::remakePath(stored);
}

std::string libraryError(int code, const WinText& step)
{
    return WIN2DOS(formatText("Ошибка библиотеки [%d] при операции %s"_win, code, step));
}

}  // namespace sealgamma
