// Signs, encrypts, decrypts and verifies files under the profiles of certutil.ini.

#include "tools/certutil/commands.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const certutil::Outcome outcome = certutil::run({argv + 1, argv + argc});
    std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
    if (!outcome.errors.empty())
        std::fprintf(stderr, "certutil: %s\n", outcome.errors.c_str());
    return static_cast<int>(outcome.exit);
}
