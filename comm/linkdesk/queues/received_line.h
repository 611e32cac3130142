#pragma once

#include "comm/linkdesk/queues/outgoing_queue.h"

namespace linkdesk {

/// What a transport says of a file that it has put into the receive folder.
struct ReceivedFile {
    std::string name;
    std::string guid;
    std::string bankId;
    std::string comment;
    std::string status;
    int type = 0;
    int length = 0;
    std::string dest;  ///< The readable file of a plain line; the pairing key of an auxiliary document.
    int destLength = 0;
};

/// Nothing when the name is not a plain file name, or the name or the type would not fit a queue row.
[[nodiscard]] std::optional<ReceivedFile> parseReceivedLine(std::string_view line, LineForm form);

}  // namespace linkdesk
