#pragma once

// The message boxes of every module. The engine draws nothing itself: until a host installs its functions, nothing is
// shown and every question is answered with no.

#include "platform/os/encoding.h"

#include <functional>
#include <string_view>

namespace account {
enum class QueueFailure;
}

namespace wxf {

/// Any of them may be empty.
struct WxfMessageFunctions {
    std::function<void(std::string_view text)> errorBox;
    std::function<int(std::string_view text)> answerBox;  ///< 1 for yes, 0 for no
    std::function<void(std::string_view text)> messageBox;
    std::function<void(std::string_view fileName)> viewFile;  ///< modal: the file may be gone afterwards
    std::function<void(std::string_view text)> openWait;      ///< a second call only replaces the text
    std::function<void()> closeWait;
};

void wxfSetMSGFunctions(WxfMessageFunctions functions);

void wxfErrorMessage(std::string_view text);
void wxfShowMessage(std::string_view text);
void wxfWinErrorMessage(const WinText& text);
void wxfWinShowMessage(const WinText& text);
[[nodiscard]] int wxfAnswerMessage(std::string_view text);
void wxfViewFile(std::string_view fileName);
void wxfOpenMessage(std::string_view text);
void wxfCloseMessage();

/// For a scope, every question is answered no without being shown: for work that must not be left to the user's word.
/// Scopes may nest; the interface thread only.
class UnaskedQuestions {
public:
    UnaskedQuestions();
    ~UnaskedQuestions();
    UnaskedQuestions(const UnaskedQuestions&) = delete;
    UnaskedQuestions& operator=(const UnaskedQuestions&) = delete;
};

/// Shows the wait window for a scope.
class WaitMessage {
public:
    explicit WaitMessage(std::string_view text) { wxfOpenMessage(text); }
    ~WaitMessage() { wxfCloseMessage(); }
    WaitMessage(const WaitMessage&) = delete;
    WaitMessage& operator=(const WaitMessage&) = delete;
};

enum class ErrorText {
    SaveRequest = 0,
    QueueRequest = 1,
    OpenQueue = 2,
    ReadRequest = 3,
    View = 4,
    RequestText = 5,
    ReadSettings = 6,
    WriteDisk = 7,
    NoMemory = 8,
    FileBusy = 9,
    RecordBusy = 10,
    ReadData = 12,
};

/// Shows one of the engine's own error texts; nothing for a number that has none.
void errMsg(ErrorText text);

/// Tells why a document is not in the queue: it could not be saved, or it could not be queued.
void errMsg(account::QueueFailure failure);

/// Shows the status of a failed table operation.
void baseMsg(int status);

template <class Status>
requires std::is_enum_v<Status>
void baseMsg(Status status)
{
    baseMsg(static_cast<int>(status));
}

}  // namespace wxf
