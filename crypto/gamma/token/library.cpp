#include "crypto/gamma/token/library.h"

#include "account/user.h"
#include "crypto/providers/shared/dialogs/token_password_form.h"
#include "platform/os/format_text.h"

#include <QApplication>
#include <cstring>

namespace sealgamma {
namespace {

constexpr std::string_view kTokenPrefix = "etoken:\\";

/// A buffer that the library handed out.
struct Owned {
    ~Owned() { I_ZBRFree(reinterpret_cast<void**>(&text)); }
    char* text = nullptr;
};

int tokenPasswordCallback(char* buffer, int size, int, int)
{
    if (size <= 0)
        return 0;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    const WinText password = providers::askTokenPassword().value_or(WinText());
    const std::size_t length = std::min(password.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, password.bytes().data(), length);
    return static_cast<int>(length);
}

}  // namespace

void ContextRelease::operator()(ZbrContext* context) const
{
    void* pointer = context;
    I_ZBRFree(&pointer);
}

int createEContext(Context& context)
{
    EContext* created = nullptr;
    const int code = I_ZBRCreateEContext(&created);
    context.reset(created);
    return code;
}

int createDContext(Context& context)
{
    DContext* created = nullptr;
    const int code = I_ZBRCreateDContext(&created, nullptr);
    context.reset(created);
    return code;
}

std::vector<WinText> signersOf(ZbrContext* context)
{
    int count = 0;
    if (I_ZBRGetSignContextCount(context, &count) != ZBR_OK)
        return {};
    std::vector<WinText> signers;
    for (int index = 0; index < count; ++index) {
        Owned name;
        if (I_ZBRGetNameFromSignContext(context, &name.text, index) == ZBR_OK && name.text)
            signers.push_back(WinText::fromBytes(name.text));
    }
    return signers;
}

bool isTokenPath(std::string_view folder)
{
    return folder.find(kTokenPrefix) != std::string_view::npos;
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
