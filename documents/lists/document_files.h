#pragma once

// Which file of a queue row is the document, and where it lies. The names of received rows come from the bank, so
// anything but a plain file name counts as a missing file.

#include "account/queue_bases.h"
#include "account/queue_row.h"

#include <optional>

namespace docdesk {

[[nodiscard]] constexpr bool isReadFromDest(account::QueueBase base)
{
    return base != account::QueueBase::Outgoing && base != account::QueueBase::OutgoingArchive;
}

[[nodiscard]] constexpr bool isSendingSide(account::QueueBase base)
{
    return !isReadFromDest(base) || base == account::QueueBase::Pif;
}

/// The path of an existing file.
[[nodiscard]] std::optional<std::string> existingFile(std::string_view folder, std::string_view name);

/// The row's file that is printed, searched and shown in the pane, if it exists.
[[nodiscard]] std::optional<std::string> readableFile(const account::QueueRow& row, std::string_view folder,
                                                      account::QueueBase base);

/// Before the row goes: lets the type's library settle what a stop left of an install from the document.
void settleDocument(const account::QueueRow& row, std::string_view folder, account::QueueBase base);

void removeDocumentFile(std::string_view folder, std::string_view name);

/// Deletes the current row and has the base packed. A failure is left in the table's status.
[[nodiscard]] bool deleteRow(core::DTable& table, account::QueueBase base);

}  // namespace docdesk
