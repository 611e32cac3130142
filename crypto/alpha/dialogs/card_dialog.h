#pragma once

// TfCardReg: the owner's passport data that the registration card of a key carries. Texts are cp866, as the
// signature's record keeps them.

#include "kernel/data/taskfile/simple_record.h"
#include "platform/os/encoding.h"

namespace sealalpha {

struct CardData {
    std::string number;           ///< PNum
    std::string issuedBy;         ///< PVidan
    std::string issueDate;        ///< PDate, "dd.mm.yyyy", or "  .  .    " when none was given
    std::string subdivisionCode;  ///< PCod
    std::string note;             ///< Prim
};

[[nodiscard]] CardData cardDataOf(const core::SimpleRecord& signature);
void storeCardData(const CardData& card, core::SimpleRecord& signature);

/// Modal; false when cancelled, and then the card stays as it was.
[[nodiscard]] bool editCardData(const WinText& ownerName, CardData& card);

}  // namespace sealalpha
