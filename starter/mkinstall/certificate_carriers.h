#pragma once

#include <string>
#include <string_view>

namespace starter {

/// How a certificate module finds its keys: sealbeta in an older carrier with its certificates beside it, sealdelta
/// through certutil, whose profiles DATA\certutil.ini holds.
enum class CarrierLayout { Older, UtilityProfiles };

/// Turns the installation over to sealbeta or sealdelta: a practice authority, the bank's carrier and certificate,
/// and a carrier and certificate for each signature that the settings name.
void installCertificateCarriers(const std::string& root, std::string_view passPhrase, CarrierLayout layout);

}  // namespace starter
