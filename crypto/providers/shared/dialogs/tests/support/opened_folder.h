#pragma once

#include <QString>

class QWidget;

namespace test {

/// The folder that the folder chooser's tree shows chosen, once it is in view; every folder above it must be
/// expanded, or the test fails.
[[nodiscard]] QString openedFolder(QWidget& chooser);

}  // namespace test
