#pragma once

// The columns of the queue screens.

#include "account/queue_row.h"
#include "contracts/document_lists.h"

namespace queuedesk {

/// What a row's picture says about its document.
enum class RowPicture {
    Prepared,
    SignedAwaitsSecond,
    AwaitsFirst,
    SignedAwaitsFirst,
    AwaitsBoth,
    AwaitsSecond,
    Held,
    Archived,
    Sent,
    Read,
    Unread,
    Encrypted,
};

/// Appends columns to a screen's list. The first one carries the rows' pictures.
class Columns {
public:
    Columns(contracts::std_control& screen, RowPicture (*pictureOf)(const account::QueueRow&));

    Columns& bankId(int width);
    Columns& status();

    /// The date and the time of the last change of the document's file.
    Columns& fileTime();

    /// The date and the time that the row itself holds.
    Columns& rowTime();

    Columns& comment();

private:
    Columns& add(std::string_view field, int width, std::string_view title, contracts::CellText text = {});

    contracts::std_control& screen_;
    contracts::ImageList pictures_;
};

}  // namespace queuedesk
