// Signs, encrypts, decrypts and verifies files under the profiles of certutil.ini.

#include "tools/certutil/commands.h"
#include "tools/certutil/output/signer_lines.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const certutil::Outcome outcome = certutil::run({argv + 1, argv + argc});
    std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
    // Errors name files, and a file name must not make a line of its own in what the caller reads.
    if (!outcome.errors.empty())
        std::fprintf(stderr, "certutil: %s\n", certutil::printable(outcome.errors).c_str());
    return static_cast<int>(outcome.exit);
}
