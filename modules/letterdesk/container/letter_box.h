#pragma once

// The file of a letter: header lines, then the text and the files as uuencoded blocks (docs/formats/letter.md).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace letterdesk {

struct Address {
    std::string login;
    bool isRecipient = false;  ///< Otherwise it is the sender of a letter from the bank.
};

/// A file that the header announces.
struct Enclosure {
    std::string name;            ///< As the sender wrote it: it may hold folders, and is not to be trusted.
    std::size_t lineOffset = 0;  ///< Where its header line starts.
    std::size_t namesake = 0;    ///< How many earlier blocks have the same file name.
};

struct LetterHeader {
    std::vector<Address> addresses;
    std::optional<Enclosure> body;
    std::vector<Enclosure> attachments;
    std::vector<Enclosure> updates;  ///< Those that are not installed yet.
    std::string comment;
    bool isComplete = false;  ///< It ended with its comment line, not with a stray line or the end of the file.

    [[nodiscard]] bool isFromBank() const { return !addresses.empty() && !addresses.front().isRecipient; }
};

/// A letter that was read. Any bytes make one; the header says how much sense they made.
class LetterBox {
public:
    explicit LetterBox(std::string bytes);

    /// Nothing when the file cannot be read.
    [[nodiscard]] static std::optional<LetterBox> open(std::string_view path);

    [[nodiscard]] const LetterHeader& header() const { return header_; }
    [[nodiscard]] const std::string& bytes() const { return bytes_; }

    /// Nothing when its block is missing or cut short.
    [[nodiscard]] std::optional<std::string> extract(const Enclosure& file) const;

    /// The text, whether or not the header announces it.
    [[nodiscard]] std::optional<std::string> extractBody() const;

    /// The letter's bytes with every update marked as installed.
    [[nodiscard]] std::string withUpdatesDone() const;

private:
    /// What follows a "begin" line.
    struct Block {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    void indexBlocks(std::size_t offset);

    std::string bytes_;
    LetterHeader header_;
    std::map<std::string, std::vector<Block>> blocks_;
};

struct OutgoingLetter {
    struct File {
        std::string name;
        std::string content;
    };

    std::vector<std::string> logins;
    std::string comment;
    std::string body;  ///< Each line ends with LF.
    std::vector<File> files;
};

[[nodiscard]] std::string encode(const OutgoingLetter& letter);

/// The lines of a text without their ends, which may be LF or CR LF.
[[nodiscard]] std::vector<std::string_view> linesOf(std::string_view text);

}  // namespace letterdesk
