/*
 * Pairs a login name with its password, compared as a whole.
 */
#pragma once

#include <string>

namespace shell {

struct Credentials {
    std::string name;
    std::string password;

    friend bool operator==(const Credentials&, const Credentials&) = default;
};

}  // namespace shell
