/*
 * Turns the text of the profile file into profiles and picks the one a run works with. The caller
 * reads the file that profilesFile names and passes its text to findProfile, which parses it,
 * insists on exactly one match and fills in the folders left out. The password is fetched apart
 * from that, by profilePassword, so a run that needs no key never touches it.
 */
#include "tools/certutil/profiles.h"

#include "platform/certs/keys.h"
#include "platform/certs/trust.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/library.h"
#include "platform/os/path_resolver.h"

#include <cstdlib>

namespace certutil {
namespace {

// Returns a view into the argument, valid only as long as that text. A carriage return counts as
// blank, so CR LF files read like LF ones.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The comparison is exact: "Yes" counts as no.
bool isYes(std::string_view value)
{
    return value == "yes" || value == "1" || value == "true";
}

std::string storedFromUtf8(std::string_view utf8)
{
    return platform::storedPath(std::filesystem::path(std::string(utf8)));
}

// Unknown keys, lines without an equals sign and entries ahead of the first section are skipped
// without an error. A key repeated within a section keeps its last value.
std::vector<Profile> parseProfiles(std::string_view text)
{
    std::vector<Profile> profiles;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // On a last line without a line feed end is npos, and npos + 1 would wrap to 0: nothing
        // would be removed and the loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            profiles.push_back({std::string(trimmed(line.substr(1, line.size() - 2)))});
            continue;
        }
        // Only the first equals sign splits the line, so "Store = /a=b/" gives the path /a=b/.
        const std::size_t equals = line.find('=');
        if (profiles.empty() || equals == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        Profile& profile = profiles.back();
        if (key == "Default")
            profile.isDefault = isYes(value);
        else if (key == "Carrier")
            profile.carrier = storedFromUtf8(value);
        else if (key == "Certificate")
            profile.certificate = storedFromUtf8(value);
        else if (key == "Store")
            profile.store = storedFromUtf8(value);
        else if (key == "Authorities")
            profile.authorities = storedFromUtf8(value);
        else if (key == "Revocation lists")
            profile.revocationLists = storedFromUtf8(value);
        else if (key == "Password file")
            profile.passwordFile = storedFromUtf8(value);
    }
    return profiles;
}

}  // namespace

std::string profilesFile()
{
    // A variable that is set but empty counts as not set.
    if (const char* file = std::getenv("DESK_CERTUTIL_PROFILES"); file && *file)
        return storedFromUtf8(file);
    return platform::programFolder() + "certutil.ini";
}

std::optional<Profile> findProfile(std::string_view text, std::string_view name, ProfileError& error)
{
    std::vector<Profile> found;
    for (Profile& profile : parseProfiles(text)) {
        if (name.empty() ? profile.isDefault : profile.name == name)
            found.push_back(std::move(profile));
    }
    // Two sections of the same name, or two defaults when no name is given, are an error; the
    // first one does not win.
    if (found.size() != 1) {
        const std::string which =
            name.empty() ? std::string("default profile") : "profile \"" + std::string(name) + "\"";
        error.message = found.empty() ? "no " + which : "more than one " + which;
        return std::nullopt;
    }
    Profile profile = std::move(found.front());
    if (profile.carrier.empty() || profile.certificate.empty()) {
        error.message = "profile \"" + profile.name + "\" names no carrier or no certificate";
        return std::nullopt;
    }
    // The defaults are derived from the carrier, so they have to follow the check that it is not
    // empty.
    if (profile.authorities.empty())
        profile.authorities = platform::certs::authorityFolder(profile.carrier);
    if (profile.revocationLists.empty())
        profile.revocationLists = platform::certs::revocationFolder(profile.carrier);
    return profile;
}

std::optional<std::string> profilePassword(const Profile& profile, ProfileError& error)
{
    // An empty password is a result, not a failure: openKeys stops only on an empty optional.
    if (profile.passwordFile.empty())
        return std::string();
    std::optional<std::string> password = platform::certs::passwordFromFile(profile.passwordFile);
    if (!password)
        error.message = "cannot read the password file of profile \"" + profile.name + "\"";
    return password;
}

}  // namespace certutil
