#pragma once

#include "platform/os/file.h"

#include <functional>
#include <map>

namespace linkdesk {

/// The queued answers whose acknowledgement the bank may not have heard (answers.log, docs/formats/transport.md).
/// It outlives their rows, which the user may process, delete or file away before the bank repeats them.
class AnswerLedger {
public:
    /// A digest of what the bank knows the answer by, and of its bytes.
    using Key = std::uint64_t;

    /// Asked about an answer that was being queued when the program died: did it get its row?
    using Arbiter = std::function<bool(Key key, const std::string& fileName)>;

    /// Nothing when the file cannot be read or written. The caller holds LockSlot::Session.
    [[nodiscard]] static std::optional<AnswerLedger> open(const Arbiter& wasQueued);

    /// True for an answer that was queued before. The bank is then acknowledged anew.
    [[nodiscard]] bool recognise(Key key);

    /// Puts the answer on the disk and only then has `queue` add its row. False when either fails.
    [[nodiscard]] bool enter(Key key, std::string_view fileName, const std::function<bool()>& queue);

    /// For when the bank has ended the session, and so heard its acknowledgements. If it sends one of those answers
    /// again, it means to.
    void forgetAcknowledged();

private:
    struct Entry {
        std::string fileName;
        bool isOfThisSession = false;
    };

    AnswerLedger() = default;
    bool rewrite();

    std::map<Key, Entry> entries_;
    std::optional<platform::File> file_;
};

}  // namespace linkdesk
