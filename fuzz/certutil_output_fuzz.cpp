#include "tools/certutil/output/signer_lines.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    // No signer spans lines, and each is a signer line of the output.
    for (const std::string& subject : certutil::signerSubjects(input)) {
        if (subject.find('\n') != std::string::npos || input.find("Signer: " + subject) == std::string::npos)
            std::abort();
    }

    // A subject, whatever it holds, makes exactly one signer line, and only that subject is found in it.
    const std::string line = certutil::signerLine(input);
    const std::vector<std::string> subjects = certutil::signerSubjects(line);
    if (subjects.size() != 1 || subjects.front() != certutil::printable(input))
        std::abort();
    if (!input.empty() && !certutil::signedBy(line + line, certutil::printable(input)))
        std::abort();
    if (certutil::signedBy(line, certutil::printable(input) + "x"))
        std::abort();
    return 0;
}
