#include "formplayer/file/component_stream.h"
#include "formplayer/file/form_file.h"

#include <cstdlib>

// Any bytes give a form or a FormError, and a form that was read survives being written and read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace formdesk;

    std::string written;
    try {
        written = writeComponentStream(readFormFile({reinterpret_cast<const char*>(data), size}).root);
    } catch (const FormError&) {
        return 0;
    }
    if (writeComponentStream(readFormFile(written).root) != written)
        std::abort();
    return 0;
}
