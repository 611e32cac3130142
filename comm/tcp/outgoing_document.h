#pragma once

#include "comm/parcel/parcel.h"

namespace tcplink {

/// A document as the ready queue hands it out.
struct OutgoingDocument {
    [[nodiscard]] static OutgoingDocument fromLine(std::string_view line);

    /// Goes with every parcel about the document.
    [[nodiscard]] parcel::Header header() const;

    /// The read receipts travel without a line in the window.
    [[nodiscard]] bool isSilent() const;

    std::string guid;
    std::string type;
    std::string length;
    std::string fileName;
    std::string comment;
};

}  // namespace tcplink
