#include "platform/token/token.h"

#include "platform/gost/key_derivation.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/os/random.h"
#include "platform/token/token_path.h"

#include <algorithm>
#include <cstdlib>

namespace platform::token {
namespace {

constexpr char kPasswordFile[] = "token.pin";
constexpr char kRefusalsFile[] = "token.tries";  ///< Passwords refused in a row.
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kHashSize = 32;
constexpr unsigned long kIterations = 10'000;

std::optional<std::string> passwordHash(std::string_view password, std::string_view salt)
{
    return gost::deriveKey(gost::Derivation::Pbkdf2Sha256, password, salt, kIterations, kHashSize);
}

std::string joined(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path += name;
}

int refusalsOf(std::string_view folder)
{
    const auto text = readFile(joined(folder, kRefusalsFile));
    return text ? std::atoi(text->c_str()) : 0;
}

/// The folder of a numbered directory, made when asked and missing.
Result folderBelow(const std::string& parent, std::uint32_t number, bool create, std::string& folder)
{
    folder = joined(parent, numberedName(number));
    if (isFolder(folder))
        return Result::Ok;
    if (!create)
        return Result::Missing;
    return createFolder(folder) ? Result::Ok : Result::Failed;
}

}  // namespace

std::optional<std::uint32_t> parseNumber(std::string_view digits, int base)
{
    constexpr std::size_t kLongestNumber = 10;  // the decimal digits of 2^32 - 1
    if (digits.empty() || digits.size() > kLongestNumber)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const std::optional<unsigned> digit = hexValue(c);
        if (!digit || *digit >= static_cast<unsigned>(base))
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + *digit;
    }
    if (value > 0xFFFF'FFFFu)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::vector<Reader>> listReaders()
{
    const char* configured = std::getenv(kReadersVariable);
    if (!configured || !*configured)
        return std::vector<Reader>{};
    const std::string root = storedPath(configured);
    if (!isFolder(root))
        return std::nullopt;
    std::vector<Reader> readers;
    for (const auto& entry : listFolder(root))
        if (entry.isFolder) {
            const std::string folder = joined(root, entry.name);
            readers.push_back({entry.name, folder, isFile(joined(folder, kPasswordFile))});
        }
    return readers;
}

bool formatToken(std::string_view readerFolder, std::string_view password, const std::vector<std::uint32_t>& roots)
{
    const std::string salt = randomBytes(kSaltSize);
    const auto hash = passwordHash(password, salt);
    if (!hash || !createFolders(readerFolder))
        return false;
    for (const auto root : roots)
        if (!createFolders(joined(readerFolder, numberedName(root))))
            return false;
    return writeFile(joined(readerFolder, kRefusalsFile), "0\n", Privacy::OwnerOnly) &&
           writeFile(joined(readerFolder, kPasswordFile),
                     hexText(salt, HexCase::Lower) + ":" + hexText(*hash, HexCase::Lower) + "\n", Privacy::OwnerOnly);
}

std::optional<Token> Token::bind(const Reader& reader)
{
    if (!isFile(joined(reader.folder, kPasswordFile)))
        return std::nullopt;
    return Token(reader.folder);
}

int Token::refusals() const
{
    return refusalsOf(folder_);
}

bool Token::locked() const
{
    return refusals() >= kLoginTries;
}

Login Token::login(std::string_view password)
{
    loggedIn_ = false;
    const std::string passwordFile = joined(folder_, kPasswordFile);
    const auto stored = readFile(passwordFile);
    if (!stored)
        return isFile(passwordFile) ? Login::Refused : Login::Absent;
    if (locked())
        return Login::Refused;
    const auto colon = stored->find(':');
    if (colon != 2 * kSaltSize)
        return Login::Refused;
    const std::optional<std::string> salt = bytesOfHex(std::string_view(*stored).substr(0, colon));
    const auto hash = salt ? passwordHash(password, *salt) : std::nullopt;
    const bool accepted = hash && stored->substr(colon + 1, 2 * kHashSize) == hexText(*hash, HexCase::Lower);
    if (!isFile(passwordFile))
        return Login::Absent;  // taken out while the password was weighed: nothing to count on
    const int before = refusals();
    const int now = accepted ? 0 : before + 1;
    if (now != before && !writeFile(joined(folder_, kRefusalsFile), std::to_string(now) + "\n", Privacy::OwnerOnly))
        // A token that cannot count its refusals would give unlimited tries, unless it has just been taken out.
        return isFile(passwordFile) ? Login::Refused : Login::Absent;
    loggedIn_ = accepted;
    return accepted ? Login::Accepted : Login::Refused;
}

Result Token::openDirectory(std::uint32_t root, std::uint32_t directory, bool create,
                            std::optional<Directory>& opened) const
{
    const std::string rootFolder = joined(folder_, numberedName(root));
    if (!loggedIn_ || !isFolder(rootFolder))
        return Result::Failed;
    std::string folder;
    const Result result = folderBelow(rootFolder, directory, create, folder);
    if (result == Result::Ok)
        opened = Directory(folder);
    return result;
}

Result Directory::openDirectory(std::uint32_t directory, bool create, std::optional<Directory>& opened) const
{
    std::string folder;
    const Result result = folderBelow(folder_, directory, create, folder);
    if (result == Result::Ok)
        opened = Directory(folder);
    return result;
}

std::vector<Directory::Entry> Directory::entries() const
{
    std::vector<Entry> found;
    for (const auto& entry : listFolder(folder_))
        if (const auto number = parseNumber(entry.name, 16))
            found.push_back({*number, entry.isFolder});
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    return found;
}

std::string Directory::pathOf(std::uint32_t file) const
{
    return joined(folder_, numberedName(file));
}

Result Directory::read(std::uint32_t file, std::string& bytes) const
{
    const std::string path = pathOf(file);
    if (!exists(path))
        return Result::Missing;
    auto content = readFile(path);
    if (!content)
        return Result::Failed;
    bytes = std::move(*content);
    return Result::Ok;
}

Result Directory::write(std::uint32_t file, std::string_view bytes) const
{
    return writeFile(pathOf(file), bytes, Privacy::OwnerOnly) ? Result::Ok : Result::Failed;
}

Result Directory::remove(std::uint32_t file) const
{
    const std::string path = pathOf(file);
    if (!exists(path))
        return Result::Missing;
    return removeFile(path) ? Result::Ok : Result::Failed;
}

}  // namespace platform::token
