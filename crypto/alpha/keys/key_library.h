#pragma once

// The module's one use of its certificate layer: a count of opens, so that a caller may keep the layer bound to a
// carrier across several key and certificate calls, and the one way its failures reach the user.

#include "platform/certs/code.h"
#include "platform/os/encoding.h"

#include <string>
#include <string_view>

namespace sealalpha {

/// "Ошибка библиотеки MessagePro [%d] при операции %s", in cp866.
[[nodiscard]] std::string libraryErrorText(platform::certs::Code code, const WinText& step);

/// The same, shown as an error.
void libraryError(int code, const WinText& step);
inline void libraryError(platform::certs::Code code, const WinText& step)
{
    libraryError(platform::certs::number(code), step);
}

/// The same for a library that would not start on a carrier.
void libraryInitError(int code);

/// Opens the layer for a carrier: the outermost open binds it, inner ones only count. 0, or the code after a message.
[[nodiscard]] int openKeyLibrary(std::string_view carrierPath);

/// 0, or 1001 after a message when nothing was open.
int closeKeyLibrary();

[[nodiscard]] bool keyLibraryOpen();

/// An open that is released with this object when it succeeded.
class KeyLibrary {
public:
    explicit KeyLibrary(std::string_view carrierPath) : code_(openKeyLibrary(carrierPath)) {}
    ~KeyLibrary()
    {
        if (code_ == 0)
            closeKeyLibrary();
    }
    KeyLibrary(const KeyLibrary&) = delete;
    KeyLibrary& operator=(const KeyLibrary&) = delete;

    [[nodiscard]] int code() const { return code_; }
    explicit operator bool() const { return code_ == 0; }

private:
    int code_;
};

/// A stored path of a carrier, folder or file as the layer takes it: relative ones are the installation folder's.
[[nodiscard]] std::string resolved(std::string_view storedPath);

/// A stored folder with its trailing backslash.
[[nodiscard]] std::string withSeparator(std::string_view folder);

/// cp866, as every key of the module takes its password, whatever dialog it was typed in.
[[nodiscard]] inline std::string keyPassword(const WinText& typed)
{
    return WIN2DOS(typed);
}

}  // namespace sealalpha
