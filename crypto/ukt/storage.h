#pragma once

// Every file of the library, on a disk or on a token: key files, inputs and outputs alike.

#include <string>
#include <string_view>

namespace ukt {

/// "etoken:\" and what follows name a file on a token.
[[nodiscard]] bool isTokenPath(std::string_view path);

struct FileRead {
    int code = 0;         ///< 0, 108 without a name, 104 when it cannot be opened, or a token code.
    bool absent = false;  ///< The file certainly does not exist, as opposed to existing unreadably.
    std::string bytes;
};

[[nodiscard]] FileRead readWhole(const char* path);

enum class Secrecy { Normal, OwnerOnly };

/// Replaces the file as a whole, or leaves it untouched: 0, 104 when it cannot be made, 105 when a write fails.
[[nodiscard]] int writeWhole(std::string_view path, std::string_view bytes, Secrecy secrecy = Secrecy::Normal);

/// The same for a key file, whose content before is kept beside it under ".bak" (not on a token).
[[nodiscard]] int rewriteKeyFile(std::string_view path, std::string_view bytes, Secrecy secrecy);

/// Takes back a key file that the current operation created.
void removeKeyFile(std::string_view path);

}  // namespace ukt
