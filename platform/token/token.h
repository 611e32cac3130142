#pragma once

// A stand-in for a hardware token and its readers. A reader is a folder, and the readers are the folders of the one
// that DESK_TOKEN_READERS names, in the order of their names. A reader holds a token when its folder has been
// formatted as one: a password, kept only as a salted hash, and numbered directories below numbered roots, each
// holding numbered files and further numbered directories. Nothing but a logged-in token reads or writes them. Like
// a real token it locks itself after kLoginTries refused passwords in a row, until it is formatted again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::token {

inline constexpr char kReadersVariable[] = "DESK_TOKEN_READERS";
inline constexpr int kLoginTries = 15;

struct Reader {
    std::string name;
    std::string folder;
    bool tokenPresent = false;
};

/// Empty when no readers are configured; nothing when the configured folder cannot be listed.
[[nodiscard]] std::optional<std::vector<Reader>> listReaders();

/// Makes the reader's folder a fresh token with that password and the given roots, empty.
[[nodiscard]] bool formatToken(std::string_view readerFolder, std::string_view password,
                               const std::vector<std::uint32_t>& roots);

/// A directory or file number as paths write it, in decimal or hexadecimal digits (either letter case); nothing for
/// any other text and for numbers beyond 32 bits.
[[nodiscard]] std::optional<std::uint32_t> parseNumber(std::string_view digits, int base);

enum class Result { Ok, Missing, Failed };

class Token;

/// A directory of a logged-in token.
class Directory {
public:
    struct Entry {
        std::uint32_t number = 0;
        bool isDirectory = false;
    };

    /// Its files and directories, by number.
    [[nodiscard]] std::vector<Entry> entries() const;
    /// A directory below this one, created when asked and missing.
    [[nodiscard]] Result openDirectory(std::uint32_t directory, bool create, std::optional<Directory>& opened) const;

    [[nodiscard]] Result read(std::uint32_t file, std::string& bytes) const;
    /// Creates the file or replaces it whole, content and size alike.
    [[nodiscard]] Result write(std::uint32_t file, std::string_view bytes) const;
    [[nodiscard]] Result remove(std::uint32_t file) const;

private:
    friend class Token;
    explicit Directory(std::string folder) : folder_(std::move(folder)) {}
    [[nodiscard]] std::string pathOf(std::uint32_t file) const;

    std::string folder_;
};

/// What a login came to. Only a refusal counts against the token's tries: a token taken out of its reader, or a
/// reader unplugged, before the password reached it is Absent, and its count stays as it was.
enum class Login { Accepted, Refused, Absent };

class Token {
public:
    /// Nothing when the reader holds no token.
    [[nodiscard]] static std::optional<Token> bind(const Reader& reader);

    /// Refused when the token refuses the password, and always once it is locked.
    [[nodiscard]] Login login(std::string_view password);
    /// Passwords refused in a row since the last one it accepted.
    [[nodiscard]] int refusals() const;
    /// Whether refused passwords have used up its tries.
    [[nodiscard]] bool locked() const;
    void logout() { loggedIn_ = false; }
    [[nodiscard]] bool loggedIn() const { return loggedIn_; }

    /// A directory below a root, created when asked and missing. Failed without a login or without the root.
    [[nodiscard]] Result openDirectory(std::uint32_t root, std::uint32_t directory, bool create,
                                       std::optional<Directory>& opened) const;

private:
    explicit Token(std::string folder) : folder_(std::move(folder)) {}

    std::string folder_;
    bool loggedIn_ = false;
};

}  // namespace platform::token
