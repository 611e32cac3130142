#pragma once

// Letters and registration requests carry their files as uuencoded entries, told apart by name.

#include "kernel/data/io/io_device.h"

namespace core {

/// Writes one entry that holds the bytes.
[[nodiscard]] bool uu_encodeBytes(IO_DEVICE& output, std::string_view bytes, std::string_view entryName);

/// Writes one entry that holds a file, by default under the file's own name; nothing when it cannot be read.
[[nodiscard]] bool uu_encode(IO_DEVICE& output, std::string_view path, std::string_view entryName = {});

/// Decodes the next entry of that name (of any name when empty) from the input's position on. Returns the number of
/// bytes written, or -1 when there is no such entry, it is cut short, or a write fails.
[[nodiscard]] std::int64_t uu_decode(IO_DEVICE& input, IO_DEVICE& output, std::string_view entryName = {});

/// The same into memory.
[[nodiscard]] std::optional<std::string> uu_decodeBytes(IO_DEVICE& input, std::string_view entryName = {});

}  // namespace core
