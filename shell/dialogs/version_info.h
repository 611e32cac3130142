#pragma once

namespace shell {

/// Lists the installed components and patches, modally.
void showVersionInfo();

}  // namespace shell
