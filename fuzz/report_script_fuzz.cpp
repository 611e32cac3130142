#include "fuzz/report_run.h"
#include "tools/stencilc/compiler.h"

#include <cstdlib>

// Whatever the compiler accepts, the reader must open and print.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        if (!fuzz::printForm(encode(stencilc::compileScript({reinterpret_cast<const char*>(data), size}))))
            std::abort();
    } catch (const stencilc::ScriptError& error) {
        static_cast<void>(error.message());
    }
    return 0;
}
