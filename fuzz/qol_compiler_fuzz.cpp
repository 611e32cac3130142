// Any source is either refused or gives a program that can be saved, loaded and run.

#include "fuzz/qol_run.h"
#include "kernel/script/compiler/translator.h"
#include "tests/support/folders.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    static const test::TempFolder folder;
    const auto image =
        core::Translator::compile(folder.write("input.qol", {data, size}), {}, core::SourceEncoding::Dos);
    if (!image)
        return 0;

    const std::string file = core::programFileOf(*image);
    auto loaded = core::parseProgramFile(file, "input.qlx");
    if (!loaded || core::programFileOf(*loaded) != file)
        std::abort();
    fuzz::runEverything(std::move(*loaded));
    return 0;
}
