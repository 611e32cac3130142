#pragma once

// certutil's four command lines:
//
//     -sign [-profile NAME] -in INPUT -out OUTPUT
//     -encrypt [-profile NAME] -in INPUT -out OUTPUT -recsubj SUBJECT
//     -decrypt [-profile NAME] -in INPUT -out OUTPUT
//     -verify [-profile NAME] -in INPUT -out OUTPUT [-delete 1]
//
// Signing into an OUTPUT that already holds the same content, signed, adds a signer to it.

#include <string>
#include <vector>

namespace certutil {

enum class Exit : int {
    Done = 0,
    Usage = 1,         ///< The command line is not one of the four.
    Profile = 2,       ///< The profile file, the profile or its password file.
    Files = 3,         ///< An input that cannot be read, an output that cannot be written.
    Crypto = 4,        ///< No key, no certificate, a recipient that does not check out, a message that will not open.
    BadSignature = 5,  ///< A signature that does not hold over the content: nothing is written.
    OtherContent = 6,  ///< OUTPUT holds signed data of another content.
};

struct Outcome {
    Exit exit = Exit::Done;
    std::string output;  ///< UTF-8, for the standard output.
    std::string errors;  ///< UTF-8, for the standard error.
};

/// The arguments without the program's name, UTF-8.
[[nodiscard]] Outcome run(const std::vector<std::string>& arguments);

}  // namespace certutil
