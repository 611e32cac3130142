#pragma once

// Moving whole files over the exchange line, either way.

#include "comm/modem/exchange_line.h"

#include <map>

namespace dialink {

/// Frame numbers where the peer expects them, and our own outcomes below zero.
enum class Transfer {
    Done = 0,
    Nak = static_cast<int>(modemwire::Frame::ZNAK),
    FileError = static_cast<int>(modemwire::Frame::ZFERR),
    Cancelled = -1,
    TimedOut = -2,
    Failed = -3,
};

/// A received file in the receive folder.
struct StoredFile {
    std::string name;        ///< under which it was stored
    std::string nameRecord;  ///< the record of a name of the folder's counter, which the row makes needless
};

/// The received files, by the names that the bank gave them.
using StoredNames = std::map<std::string, StoredFile>;

/// Takes the files that the bank offers into the folder, which ends with a separator.
Transfer receiveFiles(ExchangeLine& line, const std::string& folder, StoredNames& stored);

/// Sends one file, falling back to the older block protocols when the receiver asks for them.
Transfer sendFile(ExchangeLine& line, const std::string& path);

/// Sends ZFERR until the other side gives up the file with ZABORT, a few times at most. Throws CanitAbort when
/// it does not.
void refuseUntilAbort(ExchangeLine& line);

/// The progress of a file in the session window, on a line of its own that begins with the file's name. A figure
/// is printed only when it changes: the window draws itself anew for every print.
class TransferProgress {
public:
    TransferProgress(const Channel& channel, std::string_view name, std::int64_t length);
    void show(std::int64_t position);
    void finish() const;
    /// In place of the percentage: the file did not come whole.
    void skipped() const;

private:
    const Channel& channel_;
    std::int64_t length_;
    std::int64_t shown_ = 0;
};

}  // namespace dialink
