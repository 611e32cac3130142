#include "crypto/delta/utility/utility.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> subjects = sealdelta::signerSubjects(input);

    // No signer is found where the output has no whole line for it, and none of them spans lines.
    for (const std::string& subject : subjects) {
        if (subject.find('\n') != std::string::npos || input.find("Signer: " + subject) == std::string::npos)
            std::abort();
    }
    // A subject without line breaks, on a line of its own, is found exactly once more.
    if (input.find_first_of("\r\n") == std::string::npos) {
        const auto more = sealdelta::signerSubjects("Signer: " + input + "\n");
        if (more.size() != 1 || more.front() != input)
            std::abort();
    }
    return 0;
}
