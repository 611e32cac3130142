#pragma once

// A transport module knows one kind of line to the bank. linkdesk binds the start function that the chosen SEANS
// record of mod_plug.ini names, hands it a SeansBlock, and runs the module on the session's worker thread while the
// session window is shown. The lines that cross here are described in docs/formats/transport.md.

#include "kernel/data/binding/export.h"

#include <string>
#include <string_view>

namespace contracts {

/// What the user wants. Anything but Working stops the current attempt.
enum class ChannelState { Working = 0, Ending = 1, NextChannel = 2 };

enum class RunResult {
    Abandoned = -1,  ///< It did not begin; the session window closes by itself.
    Completed = 0,   ///< The bank ended the dialogue.
    Failed = 1,      ///< No server was reached, the bank refused, or the dialogue broke off.
};

enum class QueueResult { Done = 0, Refused = 1 };

/// Printed before each server or number. It shows nothing, and NextChannel is Working again when the call returns.
inline constexpr std::string_view kAttemptMarker = "\x01\x02\x03";

/// The length of the bank's identifier of a document.
inline constexpr std::size_t kBankIdLength = 8;

/// The document with the read receipts; its line ends in "&".
inline constexpr int kReadReceiptsType = 9;

/// Received archives and their signed companions. They go to the auxiliary queue.
inline constexpr int kAuxiliaryType = 801;

/// Stands for an empty GUID, comment or pairing key in the authenticated line of a received file.
inline constexpr std::string_view kNoValue = "*";

// The callbacks. The run function calls them straight from its own thread: those that need the interface thread go
// there by themselves. All texts are cp866.

/// Shows a text that may hold ANSI escape sequences. It is copied.
using PrintCallback = void(std::string_view text);

/// Cheap enough to poll.
using StateCallback = ChannelState();

/// True once for each press of the skip button. Asking enables that button.
using SkipCallback = bool();

/// The line of the next document to send, whose file is in the send folder; empty when none is left.
/// The same document comes again until it is marked as sent.
///
///     authenticated: GUID|TYPE|LENGTH|file|comment    (the comment is the rest of the line, and may hold "|")
///     plain:         "%08lx%06d%06ld%-13s%-41s" of send number, type, length, file and comment
using NextOutgoingCallback = std::string();

/// Records the bank's receipt for the document handed out last, on the disk. Refused when the identifier is not
/// kBankIdLength long, no document is outstanding, or the row could not be written.
using MarkSentCallback = QueueResult(std::string_view bankId);

/// Queues a file that is complete and synced in the receive folder, under a plain name of at most 12 characters.
/// After Done the row is on the disk and the bank may be told. An answer that is queued already gives Done too, and
/// a second copy of its file is removed.
///
///     authenticated: file|GUID|size|TYPE|comment|bank's identifier|pairing key|status    (no "|" inside a field)
///     plain:         by fixed positions
using AppendReceivedCallback = QueueResult(std::string_view line);

/// Gives the outgoing document with that source file the identifier of its parent. False when there is none.
using SetParentCallback = bool(std::string_view source, std::string_view parentId);

/// The whole exchange, on the worker thread.
using RunFunction = RunResult();

/// Called on the interface thread, after the state has changed. It only signals.
using StopFunction = void();

/// Lives for the start call only; the module copies what it keeps. The callbacks serve until `run` returns.
struct SeansBlock {
    std::string login;  ///< The bytes as typed (cp1251); they go to the bank unconverted.
    std::string password;
    std::string parameter;  ///< Param of the channel record.

    PrintCallback* print = nullptr;
    StateCallback* state = nullptr;
    SkipCallback* skip = nullptr;
    NextOutgoingCallback* nextOutgoing = nullptr;
    MarkSentCallback* markSent = nullptr;
    AppendReceivedCallback* appendReceived = nullptr;
    SetParentCallback* setParent = nullptr;

    // Set by the module.
    RunFunction* run = nullptr;
    StopFunction* stop = nullptr;

    std::string keyName;  ///< Empty when no signature was chosen.
    std::string keyPassword;
    std::string coderFile;  ///< The session coder's library; empty for a plain channel.
};

/// What the channel settings dialog needs to know of a module, which keeps it for good.
struct SeansSetInfo {
    std::string_view channelId;     ///< Compared with SEANS_ID of section SetMod.
    std::string_view settingsFile;  ///< Lists the available channels; in the data folder.
    std::string_view section;       ///< Of the channels, there and in the user's settings.
    std::string_view formFile;      ///< The channel editor; in the data folder.
    bool singleChannel = false;
    void (*dialog)() = nullptr;  ///< The module's own settings dialog, if it has one.
};

/// The function that key Func names. False when the module refuses the block.
///
///     CHECK_EXPORT(contracts::TransportStartExport{"_START"}, _START);
using TransportStartExport = core::Export<bool(SeansBlock&)>;

/// The function that key Set names.
using TransportSettingsExport = core::Export<const SeansSetInfo*()>;

// What linkdesk exports besides its screen and kCallMakeSeance.

inline constexpr core::Export<PrintCallback> kAnsiPutString{"_ANSI_PUT_STRING"};
inline constexpr core::Export<StateCallback> kAnsiState{"_ANSI_STATE"};
inline constexpr core::Export<SkipCallback> kAnsiSkip{"_ANSI_SKIP"};
inline constexpr core::Export<NextOutgoingCallback> kGetQuery{"_GET_QUERY"};
inline constexpr core::Export<NextOutgoingCallback> kGetAuthQuery{"_GET_AUTH_QUERY"};
inline constexpr core::Export<MarkSentCallback> kMarkQuery{"_MARK_QUERY"};
inline constexpr core::Export<AppendReceivedCallback> kAppendQuery{"_APPEND_QUERY"};
inline constexpr core::Export<AppendReceivedCallback> kAppendAuthQuery{"_APPEND_AUTH_QUERY"};
inline constexpr core::Export<SetParentCallback> kSetParentId{"_SET_PARENT_ID"};

/// Shows the session window and runs the function in it; returns when the window has closed.
inline constexpr core::Export<bool(RunFunction* run, StopFunction* stop)> kAnsiInit{"_ANSI_INIT"};

/// Puts the session window into its ended state.
inline constexpr core::Export<void()> kAnsiStop{"_ANSI_STOP"};

/// Asks for the connection, then codes and sends one file of the send folder. Gives 0, or the code of the failure.
inline constexpr core::Export<int(int type, std::string_view comment, std::string_view file)> kMakeSeance{
    "_MAKE_SEANCE"};

}  // namespace contracts
