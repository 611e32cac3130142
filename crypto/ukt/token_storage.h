#pragma once

// Files on a token: "etoken:\<directory>\<file>", the directory a decimal number below the token's root and the
// file a hexadecimal one. Each operation finds the token, logs in and lets go again.

#include "crypto/ukt/ukt.h"

#include <string>
#include <string_view>

namespace ukt {

/// 0, 104 for a missing file, 122, 123, 124 or 126.
[[nodiscard]] int readTokenFile(std::string_view path, std::string& bytes);

/// Creates the file, or replaces its content and size.
[[nodiscard]] int writeTokenFile(std::string_view path, std::string_view bytes);

int removeTokenFile(std::string_view path);

ETokenPasswordCallbackFun setTokenPasswordCallback(ETokenPasswordCallbackFun callback);

}  // namespace ukt

namespace ukt {

/// Back to the state of a new process: no callback, and the default password.
void resetTokenState();

}  // namespace ukt
