#include "platform/os/file.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"
#include "tools/buildlist/version_note.h"

#include <cstdlib>
#include <string>

/// Any file of a folder may be listed, so the readers of versions meet programs of every kind, and damaged ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const test::TempFolder folder;
    static const std::string path = folder.path("program");
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (!platform::writeFile(path, input, platform::Durability::Scratch))
        std::abort();
    const auto file = platform::File::open(path);
    if (!file)
        std::abort();
    static_cast<void>(buildlist::versionOf(*file));
    static_cast<void>(buildlist::jsonText(input, "version"));
    return 0;
}
