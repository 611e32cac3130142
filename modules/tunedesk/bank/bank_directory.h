#pragma once

// Choosing a bank in the main program's table viewer. Nothing is chosen when a directory does not open, which is shown.

#include <QString>
#include <optional>

namespace tunedesk {

struct NationalBank {
    QString name;
    QString city;
    QString account;  ///< The correspondent account.
    QString bic;
};

struct ForeignBank {
    QString name;
    QString bic;
};

[[nodiscard]] std::optional<NationalBank> chooseNationalBank();
[[nodiscard]] std::optional<ForeignBank> chooseForeignBank();

}  // namespace tunedesk
