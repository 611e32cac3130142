#pragma once

// What a process settles at its start, its fonts, made otherwise for one test.

#include "tests/support/folders.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace test {

/// The font setup of a machine that lacks these families and whose fontconfig answers each with a proportional one,
/// as a machine with the Noto or Droid fonts may. It holds for a process started with environment().
class ProportionalFontSetup {
public:
    ProportionalFontSetup(const QStringList& missing, const QString& proportional);

    [[nodiscard]] QProcessEnvironment environment() const;

private:
    TempFolder folder_;
    std::string file_;
};

enum class RerunOutcome { Passed, Skipped, Failed };

/// Runs the test that calls it once more, alone, in a program of its own under that environment; its output goes to
/// `output`. In that program isRerun() is true.
[[nodiscard]] RerunOutcome rerunThisTest(QProcessEnvironment environment, std::string& output);

[[nodiscard]] bool isRerun();

}  // namespace test
