#pragma once

// The profiles of certutil: each names a key carrier, the certificate of its key and a store of other parties'
// certificates. The file is UTF-8 text in sections:
//
//     [Accountant]
//     Default = yes
//     Carrier = /home/keys/accountant/
//     Certificate = /home/keys/accountant/cert0000.pem
//     Store = /home/keys/store/
//     Password file = /home/keys/accountant.pass
//
// "Authorities" and "Revocation lists" default to the carrier's "ca" and "crl" folders. Without a password file
// the keys must open without a password, which leaves them to the file permissions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace certutil {

struct Profile {
    std::string name;
    bool isDefault = false;
    // Stored paths.
    std::string carrier;
    std::string certificate;
    std::string store;
    std::string authorities;
    std::string revocationLists;
    std::string passwordFile;
};

/// Where the profiles are: DESK_CERTUTIL_PROFILES, else "certutil.ini" in the program folder.
[[nodiscard]] std::string profilesFile();

struct ProfileError {
    std::string message;  ///< UTF-8.
};

/// The named profile, or the default one for an empty name.
[[nodiscard]] std::optional<Profile> findProfile(std::string_view text, std::string_view name, ProfileError& error);

/// The profile's password in cp866: the first line of its password file, or empty.
[[nodiscard]] std::optional<std::string> profilePassword(const Profile& profile, ProfileError& error);

}  // namespace certutil
