#pragma once

// A letter to the bank and an answer from it carry their files as uuencoded entries, found by name wherever they
// stand. An entry's name is never a path: only its file-name part is looked for.

#include "kernel/data/io/io_device.h"

#include <string_view>

namespace enrol {

enum class Extraction { Extracted, Missing, CannotCreate };

/// Decodes the entry of that name, searching the letter from its start, into a new file at the target, as bytes.
/// A missing or broken entry leaves no target behind.
[[nodiscard]] Extraction extractEntry(core::IO_DEVICE& letter, std::string_view entryName, std::string_view target);

}  // namespace enrol
