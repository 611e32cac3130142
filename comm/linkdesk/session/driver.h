#pragma once

// One session from start to end: locks, journal, connection, queues, transport.

#include "contracts/crypto_module.h"

#include <optional>
#include <string>

namespace linkdesk {

/// Callers by name get the number.
enum class SessionResult {
    Cancelled = -1,  ///< In the connection dialog. Such callers get 0.
    Done = 0,
    SessionBusy = 1,
    JournalBusy = 2,
    NoJournal = 3,
    NoCoderName = 4,
    NoCoderList = 5,
    UnknownCoder = 6,
    NoCodingLibrary = 7,
    CodingFailed = 8,
    DecodingFailed = 9,
    ExchangeFailed = 10,  ///< It did not begin, or did not reach its end.
    NoRight = 11,
};

struct SingleDocument {
    int type = 0;
    std::string comment;
    std::string file;  ///< In the send folder.
};

struct SessionRequest {
    std::optional<contracts::KeyAnswer> unattendedKey;  ///< Stands in for the connection dialog.
    std::optional<SingleDocument> document;             ///< Sent in place of the outgoing queue.
};

/// Shows its own failures. Whatever the result, no lock is held afterwards.
SessionResult runSession(const SessionRequest& request);

}  // namespace linkdesk
