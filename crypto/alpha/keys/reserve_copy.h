#pragma once

// Reserve copies of key carriers, and the check that a carrier is in its drive before it is used.

#include "platform/os/encoding.h"

#include <string>
#include <string_view>

namespace sealalpha {

/// Copies the carrier with its authorities and revocation lists to another carrier of any kind (onto a token in place
/// of the carrier it held), and checks that the copy opens. From the floppy to the floppy the keys wait in the user's
/// folder while the disks are changed, and the original disk is never emptied. 0 done; 1, or the layer's code, after a
/// message; 1 also when the user gave up.
[[nodiscard]] int makeReserveCopy(std::string_view from, std::string_view to);

/// Where a reserve copy onto the floppy goes when the user names the floppy alone: a folder of the signature's own,
/// "a:\NAME\", so that one disk keeps the reserves of several signatures. The name is cp866, as the settings keep it.
[[nodiscard]] std::string floppyReserveFolder(std::string_view signatureName);

/// 0 when the carrier is there or needs no check; 1 when it is missing and the user gave up.
[[nodiscard]] int checkCryptoDrive(std::string_view carrierPath, const WinText& signName);

}  // namespace sealalpha
