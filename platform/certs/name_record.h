#pragma once

#include "platform/os/encoding.h"

namespace platform::certs {

/// The eight fields of a name, in the order of requests, certificates and printed forms; cp1251, empty when absent.
struct NameRecord {
    WinText country;
    WinText stateOrProvince;
    WinText locality;
    WinText organization;
    WinText organizationalUnit;
    WinText title;
    WinText commonName;
    WinText email;
};

}  // namespace platform::certs
