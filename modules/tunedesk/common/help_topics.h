#pragma once

// The topics of the settings dialogs in the installation's help file.

namespace tunedesk::help {

inline constexpr int kGeneral = 1011, kInterfacePage = 150, kClientPage = 151;
inline constexpr int kBank = 152, kAddressBook = 153, kAddress = 154, kChannels = 155;
inline constexpr int kPayer = 1012, kMainPage = 158, kCurrencyPage = 159, kRoubleAccounts = 160;
inline constexpr int kCurrencyAccounts = 161, kNumberList = 163, kUpdate = 170;

}  // namespace tunedesk::help
