#pragma once

namespace shell {

/// Hands the help file, which comes with the bank's installation, to the desktop; says so when that cannot be done.
void viewHelp(int topic);

}  // namespace shell
