/*
 * Gives a child process other fonts through a generated fontconfig file, and reruns the current
 * test in such a process. environment() points FONTCONFIG_FILE at the file; rerunThisTest adds a
 * marker variable, which isRerun() looks for, and judges the run by exit code and GoogleTest's
 * output.
 */
#include "tests/support/qt/font_setup.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace test {
namespace {

constexpr char kRerunVariable[] = "DESK_TEST_RERUN";

// Keeps the XML well formed: a family "A & B" is written as "A &amp; B".
std::string xmlText(const QString& text)
{
    return text.toHtmlEscaped().toStdString();
}

}  // namespace

ProportionalFontSetup::ProportionalFontSetup(const QStringList& missing, const QString& proportional)
{
    std::string rules;
    for (const QString& family : missing) {
        // Two rules for each family: the first hides its installed fonts, the second replaces the
        // requested name with the proportional family.
        rules += R"(
  <selectfont><rejectfont><pattern><patelt name="family"><string>)" +
                 xmlText(family) + R"(</string></patelt></pattern></rejectfont></selectfont>
  <match target="pattern">
    <test name="family"><string>)" +
                 xmlText(family) + R"(</string></test>
    <edit name="family" mode="assign_replace" binding="strong"><string>)" +
                 xmlText(proportional) + R"(</string></edit>
  </match>)";
    }
    // The configuration in force so far is included after the rules, so all other fonts stay
    // available.
    const QString system = qEnvironmentVariable("FONTCONFIG_FILE", "/etc/fonts/fonts.conf");
    file_ = folder_.write("fonts.conf", R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>)" + rules + R"(
  <include ignore_missing="yes">)" + xmlText(system) +
                                            R"(</include>
</fontconfig>
)");
}

// The file is removed with folder_, so the process must run while this object lives.
QProcessEnvironment ProportionalFontSetup::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FONTCONFIG_FILE", QString::fromStdString(file_));
    return environment;
}

RerunOutcome rerunThisTest(QProcessEnvironment environment, std::string& output)
{
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    environment.insert(kRerunVariable, "1");
    QProcess rerun;
    rerun.setProcessEnvironment(environment);
    rerun.setProcessChannelMode(QProcess::MergedChannels);
    rerun.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())});
    const bool ended = rerun.waitForFinished(-1);
    output = rerun.readAll().toStdString();
    if (!ended || rerun.exitStatus() != QProcess::NormalExit || rerun.exitCode() != 0)
        return RerunOutcome::Failed;
    // A skipped test also exits with 0, so only the output tells it from a passed one.
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos)
        return RerunOutcome::Skipped;
    // A filter that matched nothing passes too, with no test.
    return output.find("[  PASSED  ] 1 test.") != std::string::npos ? RerunOutcome::Passed : RerunOutcome::Failed;
}

bool isRerun()
{
    return qEnvironmentVariableIsSet(kRerunVariable);
}

}  // namespace test
