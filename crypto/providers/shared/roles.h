#pragma once

// How the settings dialogs show a signature's role: as a choice of three, and as one of four pictures.

#include "contracts/crypto_module.h"

namespace providers {

/// "1-я подпись", "2-я подпись", "Подпись оператора", in the order of the dialogs' choice.
inline constexpr contracts::SignerRole kChoosableRoles[] = {contracts::SignerRole::First, contracts::SignerRole::Second,
                                                            contracts::SignerRole::Operator};

/// The index in kChoosableRoles; -1 for a signature without a role.
[[nodiscard]] constexpr int choiceOf(contracts::SignerRole role)
{
    for (int index = 0; index < static_cast<int>(std::size(kChoosableRoles)); ++index) {
        if (kChoosableRoles[index] == role)
            return index;
    }
    return -1;
}

/// The picture of a role in a list of signatures: the choice's index, or 3 for none.
[[nodiscard]] constexpr int pictureOf(contracts::SignerRole role)
{
    const int choice = choiceOf(role);
    return choice < 0 ? static_cast<int>(std::size(kChoosableRoles)) : choice;
}

}  // namespace providers

namespace providers {

/// The pictures of platform/ui/icons by pictureOf().
inline constexpr std::string_view kRolePictures[] = {"signer-first", "signer-second", "user", "key"};

}  // namespace providers
