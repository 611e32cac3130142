#include "crypto/alpha/keys/key_library.h"

#include "account/user.h"
#include "crypto/providers/shared/dialogs/token_password_form.h"
#include "platform/certs/carrier.h"
#include "platform/certs/engine.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace sealalpha {
namespace {

struct LibraryState {
    int useCount = 0;
    std::string carrierPath;
};

LibraryState& state()
{
    static LibraryState library;
    return library;
}

}  // namespace

namespace {

std::string errorText(int code, const WinText& step)
{
    return formatText("Ошибка библиотеки MessagePro [%d] при операции %s"_dos, code, WIN2DOS(step));
}

}  // namespace

std::string libraryErrorText(platform::certs::Code code, const WinText& step)
{
    return errorText(platform::certs::number(code), step);
}

void libraryError(int code, const WinText& step)
{
    wxf::wxfErrorMessage(errorText(code, step));
}

void libraryInitError(int code)
{
    libraryError(code, "'Инициализация криптобиблиотеки'.Возможно, испорчен ключевой носитель"_win);
}

int openKeyLibrary(std::string_view carrierPath)
{
    LibraryState& library = state();
    if (library.useCount == 0) {
        if (const auto code = platform::certs::startEngine(); code != platform::certs::Code::Ok) {
            libraryError(code, "Инициализация работы с бибилиотекой"_win);
            return platform::certs::number(code);
        }
        library.carrierPath = carrierPath;
        // A token asks its PIN once while the library is open, on TfEtokenPsw.
        platform::certs::forgetTokenPins();
        platform::certs::setTokenPinSource(providers::tokenPinFromUser);
    }
    ++library.useCount;
    return 0;
}

int closeKeyLibrary()
{
    LibraryState& library = state();
    if (library.useCount == 0) {
        wxf::wxfWinErrorMessage("Вызов освобождения библиотеки без предварительной инициализации"_win);
        return 1001;
    }
    if (--library.useCount == 0) {
        library.carrierPath.clear();
        platform::certs::forgetTokenPins();
    }
    return 0;
}

bool keyLibraryOpen()
{
    return state().useCount > 0;
}

std::string resolved(std::string_view storedPath)
{
    return account::remakePath(storedPath);
}

std::string withSeparator(std::string_view folder)
{
    std::string path(folder);
    if (!path.empty() && !path.ends_with('\\') && !path.ends_with('/'))
        path += '\\';
    return path;
}

}  // namespace sealalpha
