/*
 * Runs reading, writing and removing of a token file through one sequence, operate, which differs
 * only in its last step. It checks the path, settles the password, picks a reader, logs in, opens
 * the directory and then acts, turning each failure into a ZBR code. The password and the host's
 * callback live in one process-wide state, so a password that worked serves later operations
 * without asking again.
 */
#include "crypto/ukt/token_storage.h"

#include "platform/os/file_system.h"
#include "platform/os/library.h"
#include "platform/token/token.h"
#include "platform/token/token_path.h"

#include <array>
#include <cstring>

namespace ukt {
namespace {

namespace token = platform::token;

constexpr std::size_t kPasswordBufferSize = 64;

// The password that a deployment sets in ukt.ini beside the library ("TokenPassword=..."), and the one it ships with.
constexpr char kSettingsFile[] = "ukt.ini";
constexpr std::string_view kPasswordSetting = "TokenPassword=";
constexpr char kShippedPassword[] = "quorin";

std::string defaultPassword()
{
    const auto settings = platform::readFile(platform::programFolder() + kSettingsFile);
    if (!settings)
        return kShippedPassword;
    for (std::size_t at = 0; at < settings->size();) {
        // Without a further line break find gives npos, and min turns that into the end of the
        // text. The step to end + 1 then ends the loop.
        const std::size_t end = std::min(settings->find('\n', at), settings->size());
        std::string_view line = std::string_view(*settings).substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The setting must start the line in exactly this spelling, and the first match wins.
        // Nothing is trimmed but a trailing '\r', so spaces after the '=' belong to the password.
        if (line.substr(0, kPasswordSetting.size()) == kPasswordSetting)
            return std::string(line.substr(kPasswordSetting.size()));
        at = end + 1;
    }
    return kShippedPassword;
}

/// What the process keeps between token operations.
struct TokenState {
    ETokenPasswordCallbackFun callback = nullptr;
    std::array<char, kPasswordBufferSize> password{};
    // Set once the default has been read, so that ukt.ini is looked up on first use and not for
    // every operation.
    bool loaded = false;
    bool given = false;  ///< The callback has given the password in the buffer.

    void resetPassword()
    {
        password.fill('\0');
        const std::string fallback = defaultPassword();
        // At most 63 of the 64 characters are copied. The last stays zero from the fill, so a
        // longer setting is cut but still terminated.
        std::memcpy(password.data(), fallback.data(), std::min(fallback.size(), password.size() - 1));
        loaded = true;
        given = false;
    }
};

TokenState& state()
{
    static TokenState tokenState;
    return tokenState;
}

struct TokenPath {
    std::uint32_t directory = 0;
    std::uint32_t file = 0;
};

/// A file of the library's is a directory and one file in it.
std::optional<TokenPath> parsePath(std::string_view path)
{
    // Exactly two numbers are wanted: "etoken:\1" names a directory alone and is turned down here.
    const auto numbers = token::tokenPathNumbers(path);
    if (!numbers || numbers->size() != 2)
        return std::nullopt;
    return TokenPath{numbers->front(), numbers->back()};
}

enum class Mode { Read, Write, Remove };

// The bytes are filled by Read, are the content for Write and are not touched for Remove. The path
// is checked first, so a malformed one never brings up the host's password dialog.
int operate(std::string_view path, Mode mode, std::string& bytes)
{
    const auto parsed = parsePath(path);
    if (!parsed)
        return ZBR_BAD_TOKEN_PATH;

    TokenState& process = state();
    if (!process.loaded)
        process.resetPassword();
    // This runs before the readers are listed, so a host that refuses gets 122 even when no token
    // is present. Only a non-zero answer sets given; a refusal or an exception leaves the next
    // operation to ask again.
    if (!process.given && process.callback) {
        if (process.callback(process.password.data(), static_cast<int>(process.password.size()), 0, 0) == 0)
            return ZBR_TOKEN_FAILED;
        // A callback may fill all 64 characters, and login needs a terminated text.
        process.password.back() = '\0';
        process.given = true;
    }

    const auto readers = token::listReaders();
    if (!readers)
        return ZBR_TOKEN_FAILED;
    // The last reader with a token wins. The pointer refers into readers, which must therefore
    // stay alive until bind has been called.
    const token::Reader* chosen = nullptr;
    for (const auto& reader : *readers)
        if (reader.tokenPresent)
            chosen = &reader;
    if (!chosen)
        return ZBR_NO_TOKEN;

    auto bound = token::Token::bind(*chosen);
    if (!bound)
        return ZBR_TOKEN_FAILED;
    const token::Login login = bound->login(process.password.data());
    if (login == token::Login::Absent)
        return ZBR_NO_TOKEN;  // taken out since the readers were listed: nothing was refused
    if (login == token::Login::Refused) {
        // Sending a refused password again would only use up the token's tries: ask anew next time.
        process.resetPassword();
        return ZBR_TOKEN_LOGIN_REFUSED;
    }
    std::optional<token::Directory> directory;
    if (bound->openDirectory(token::kTokenPathRoot, parsed->directory, true, directory) != token::Result::Ok)
        return ZBR_TOKEN_FAILED;

    token::Result result = token::Result::Failed;
    switch (mode) {
    case Mode::Read:
        result = directory->read(parsed->file, bytes);
        break;
    case Mode::Write:
        result = directory->write(parsed->file, bytes);
        break;
    case Mode::Remove:
        result = directory->remove(parsed->file);
        break;
    }
    bound->logout();
    switch (result) {
    case token::Result::Ok:
        return 0;
    case token::Result::Missing:
        return ZBR_CANNOT_OPEN;
    case token::Result::Failed:
        break;
    }
    return ZBR_TOKEN_FAILED;
}

}  // namespace

int readTokenFile(std::string_view path, std::string& bytes)
{
    return operate(path, Mode::Read, bytes);
}

int writeTokenFile(std::string_view path, std::string_view bytes)
{
    // A copy, because operate takes a string it could also write to.
    std::string content(bytes);
    return operate(path, Mode::Write, content);
}

int removeTokenFile(std::string_view path)
{
    std::string unused;
    return operate(path, Mode::Remove, unused);
}

// Returns the callback just set, not the previous one. A password already given stays in use until
// the token refuses it or the state is reset.
ETokenPasswordCallbackFun setTokenPasswordCallback(ETokenPasswordCallbackFun callback)
{
    state().callback = callback;
    return callback;
}

}  // namespace ukt

namespace ukt {

// Reads the default password again at once, so a changed ukt.ini takes effect here.
void resetTokenState()
{
    state().callback = nullptr;
    state().resetPassword();
}

}  // namespace ukt
