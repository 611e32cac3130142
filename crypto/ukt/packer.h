#pragma once

// Packed data: the header "AP32", its size, the packed size and CRC-32, the unpacked size and CRC-32 (little-endian),
// then the raw deflate stream. The header is 24 bytes when the sender asked to pack; data that was packed only because
// it began with "AP32" itself carries a header of 28 bytes, whose last word says so.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ukt {

inline constexpr std::string_view kPackedTag = "AP32";

[[nodiscard]] bool isPacked(std::string_view data);

/// Why data was packed: the sender asked, or it began with the tag and could not have travelled plain.
enum class PackReason { Asked, Tag };

/// Told the bytes read and written so far, now and then.
using PackProgress = std::function<void(std::size_t read, std::size_t written)>;

/// The data in the order it is to be packed, a piece a call: empty at its end, nothing when it cannot be read.
using PieceSource = std::function<std::optional<std::string_view>()>;

/// Packed data in the pieces it was made in, the header first, so that it never has to be moved while it grows.
using PackedPieces = std::vector<std::string>;

/// 0; 200 when memory runs out; -1 when the data cannot be read.
[[nodiscard]] int pack(const PieceSource& data, PackedPieces& packed, PackReason reason,
                       const PackProgress& progress = {});

/// The same over data in memory, packed whole.
[[nodiscard]] int pack(std::string_view data, std::string& packed, PackReason reason = PackReason::Asked,
                       const PackProgress& progress = {});

/// 0; 200 when memory runs out; 201 when the data does not unpack to the size it records; -1 for anything else.
/// `reason`, when given, tells why the data was packed.
[[nodiscard]] int unpack(std::string_view packed, std::string& data, PackReason* reason = nullptr);

}  // namespace ukt
