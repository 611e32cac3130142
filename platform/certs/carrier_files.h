#pragma once

// How the files of a carrier are told apart by what they hold.

#include "platform/certs/code.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

inline constexpr std::string_view kMarkerName = "carrier.dat";
inline constexpr std::string_view kMarkerText = "Key-Carrier: 1\n";
/// The marker's second line, which carriers made before it lack.
inline constexpr std::string_view kIdentityField = "Carrier-Identity: ";
/// Older carriers keep their only key here.
inline constexpr std::string_view kOlderKeyFile = "DB\\CRYPT\\ckd.key";

enum class CarrierFile { Marker, Key };

[[nodiscard]] std::optional<CarrierFile> carrierFileKind(std::string_view bytes);

/// The identity that a marker names; empty for one that names none.
[[nodiscard]] std::string markerIdentity(std::string_view marker);

/// The carrier's own files, marker and keys, as stored paths below the mapped folder, in the order of their names.
[[nodiscard]] Outcome<std::vector<std::string>> carrierFiles(const std::string& folder);

[[nodiscard]] std::string joinedPath(std::string folder, std::string_view name);

}  // namespace platform::certs
