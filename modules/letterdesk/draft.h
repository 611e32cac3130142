#pragma once

#include "modules/letterdesk/address_book.h"
#include "modules/letterdesk/container/letter_box.h"

namespace letterdesk {

struct Attachment {
    std::string name;
    std::string path;                   ///< Of a file that was added just now.
    std::optional<Enclosure> enclosed;  ///< For one that came with the letter.
};

/// A letter as the user sees and changes it.
struct Draft {
    int type = 0;
    std::string path;  ///< Empty for a new letter.
    std::optional<LetterBox> stored;
    bool isIntact = true;  ///< Its header and text were read whole, so saving loses nothing.

    Correspondents correspondents;
    std::string comment;
    std::string body;
    std::vector<Attachment> attachments;

    /// Shows what is wrong with a damaged letter, and gives what could be read of it.
    [[nodiscard]] static std::optional<Draft> open(int type, const std::string& path, const Correspondents& book);

    [[nodiscard]] bool isFromBank() const { return stored && stored->header().isFromBank(); }

    [[nodiscard]] std::optional<std::string> contentOf(const Attachment& attachment) const;
};

/// Writes the letter and queues it for signing. A failure is shown, and leaves file and queue as they were.
[[nodiscard]] bool saveAndQueue(const Draft& draft);

}  // namespace letterdesk
