#pragma once

// The command-line utility that holds sealdelta's keys behind its profiles. Each operation is one run of the program,
// with its arguments as a vector: no shell sees a profile, a subject or a path.

#include "crypto/providers/shared/messages.h"
#include "platform/os/encoding.h"

#include <string>
#include <vector>

namespace sealdelta {

/// What the runner gives when the program cannot be started; the user has been told why.
inline constexpr int kNotStarted = 1;

class Utility {
public:
    /// `program` is an absolute path; `log` receives the output of the latest run. Paths are stored paths.
    Utility(std::string program, std::string log, providers::Attendance attendance);

    /// certutil in the program folder, logging into the user's folder.
    [[nodiscard]] static Utility installed(providers::Attendance attendance);

    // Each gives the utility's exit code, 0 for success. Paths are stored paths; an empty profile is the default one.

    [[nodiscard]] int sign(std::string_view input, std::string_view output, const WinText& profile);

    /// Encrypts the file in place for the certificate that has exactly that subject.
    [[nodiscard]] int encrypt(std::string_view file, std::string_view recipientSubject, const WinText& profile);

    [[nodiscard]] int decrypt(std::string_view input, std::string_view output, const WinText& profile);

    /// Checks the signatures of the file and leaves only its content in it.
    [[nodiscard]] int verify(std::string_view file, const WinText& profile);

    /// Everything the latest run printed, UTF-8.
    [[nodiscard]] const std::string& output() const { return output_; }

    /// Whether the latest check found a valid signature of the certificate with exactly that subject (cp866).
    [[nodiscard]] bool signedBy(std::string_view subject) const;

private:
    [[nodiscard]] int run(std::vector<std::string> arguments);

    /// `operation` and its files, with the profile's part where there is one.
    [[nodiscard]] static std::vector<std::string> commandLine(std::string_view operation, const WinText& profile,
                                                              std::string_view input, std::string_view output);

    std::string program_;
    std::string log_;
    providers::Attendance attendance_;
    std::string output_;
};

}  // namespace sealdelta
