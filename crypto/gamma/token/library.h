#pragma once

// The token library as this module calls it: its contexts, and its texts in ours.

#include "crypto/ukt/ukt_owners.h"
#include "platform/os/encoding.h"
#include "platform/token/token_path.h"

#include <string>
#include <vector>

namespace sealgamma {

using ukt::Context;
using ukt::createDContext;
using ukt::createEContext;

/// Those of the context's keys that signed, in slot order.
[[nodiscard]] std::vector<WinText> signersOf(ZbrContext* context);

/// A token asks for its password; a folder needs none.
using platform::token::isTokenPath;

/// Lets the library ask the user for the token's password when the folder is on a token and there are windows.
void preparePasswordPrompt(std::string_view folder);

/// A key folder as the library takes it: a token path as it is, a folder from the installation's.
[[nodiscard]] std::string keyFolder(std::string_view stored);

/// "Ошибка библиотеки [%d] при операции %s", to be shown with wxfErrorMessage.
[[nodiscard]] std::string libraryError(int code, const WinText& step);

}  // namespace sealgamma
