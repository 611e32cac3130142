#include "fuzz/report_run.h"
#include "tools/stencilc/compiler.h"

namespace {

const std::string& soundForm()
{
    static const std::string bytes = encode(stencilc::compileScript(
        "#entry (a);\nwidth = 20; lines = 9; string FILTER = \"-\"; format F = \"@/5/lz/x@|@/w/v@\";\n"
        "PAGELINE (PAGE) = \"@/2@\"; paging = up;\n#head '1;\n@a/f@\n#table '1 (b);\n@F(b, \"c\")@\n#next\n"
        "#virtual text '2 (d) : 1;\n@d/3/z@@d/u@\n#tail '2;\n-\n#end"));
    return bytes;
}

}  // namespace

// The input is a file; and, to get past the file's frame at once, also a mask of changes to a sound one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::printForm({reinterpret_cast<const char*>(data), size});

    std::string changed = soundForm();
    for (std::size_t i = 0; i + 2 < size; i += 3)
        changed[(data[i] * 256U + data[i + 1]) % changed.size()] ^= static_cast<char>(data[i + 2]);
    fuzz::printForm(changed);
    return 0;
}
