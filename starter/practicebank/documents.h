#pragma once

// What the bank receives, and what it writes. Texts are cp866.

#include <cstdint>
#include <string>
#include <vector>

namespace practicebank {

inline constexpr int kLetterType = 3;
inline constexpr int kPaymentType = 16;
inline constexpr int kPaymentAnswerType = 17;
inline constexpr int kDemandType = 40;

struct Document {
    std::string receiptId;
    std::string guid;
    int type = 0;
    std::int64_t length = 0;  ///< As it came.
    std::string comment;
    std::vector<std::string> signers;
    std::string content;  ///< Decrypted; as it came when that was not possible.
};

struct Answer {
    int type = 0;
    std::string comment;
    std::string content;
    std::string receiptId;  ///< Of the document that it answers; when empty, it gets one of its own.

    // For the two halves of an archive.
    std::string pairingKey;
    bool isArchive = false;  ///< Goes as it is, neither signed nor encrypted.
};

/// Accepts the orders of a payment document that has all the signatures, and refuses them otherwise.
[[nodiscard]] Answer answerTo(const Document& payment, const std::vector<std::string>& neededSigners);

/// The text's lines end with LF. `from` is the address under which the client's address book knows the bank.
[[nodiscard]] Answer letter(std::string_view subject, std::string_view text, std::string_view from = "bank");

/// From the bank's name, which is also its address.
[[nodiscard]] Answer welcomeLetter(std::string_view bankName);

}  // namespace practicebank
