// Whatever the loader accepts is safe to list and to run.

#include "fuzz/qol_run.h"
#include "kernel/script/compiler/translator.h"
#include "kernel/script/runtime/listing.h"
#include "tests/support/folders.h"

#include <algorithm>
#include <cstring>

extern "C" std::size_t LLVMFuzzerMutate(char* data, std::size_t size, std::size_t capacity);

/// The seeds are what qolc made of scripts; one that a later compiler no longer writes, and any other input that is no
/// program file, is replaced by a fresh one.
extern "C" std::size_t LLVMFuzzerCustomMutator(char* data, std::size_t size, std::size_t capacity, unsigned /*seed*/)
{
    static const std::string sample =
        core::programFileOf(core::Translator::compile(test::sourcePath("fuzz/seeds/qol_compiler_fuzz/tour.qol"), {},
                                                      core::SourceEncoding::Utf8)
                                .value());
    if (!core::looksLikeProgramFile({data, size})) {
        size = std::min(sample.size(), capacity);
        std::memcpy(data, sample.data(), size);
    }
    return LLVMFuzzerMutate(data, size, capacity);
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    auto image = core::parseProgramFile({data, size}, "input.qlx");
    if (!image)
        return 0;
    std::ignore = core::listInitialisation(*image) + core::listFunctions(*image, {});
    fuzz::runEverything(std::move(*image));
    return 0;
}
