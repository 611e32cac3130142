#pragma once

// The queue record, now and in older versions, and copying between them. Private to the library.

#include "account/ext_dbf_table.h"

#include <functional>

namespace account {

class QueueRow;

[[nodiscard]] std::span<const Column> queueColumns();

/// Makes a missing queue file from the older ones of its folder. False, and no file, when one of them cannot be read.
[[nodiscard]] bool provideQueueFile(std::string_view fileName, const std::string& folder);

/// Copies all live rows field by field, byte for byte; `complete` fills the fields that the source lacks.
/// True when every row is on the disk.
[[nodiscard]] bool copyRows(core::DBFTable& source, core::DBFTable& target,
                            const std::function<void(const QueueRow&)>& complete = {});

}  // namespace account
