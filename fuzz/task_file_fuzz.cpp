/*
 * Reads the input as a task file, saves and rereads it, and aborts if a section differs.
 */
#include "kernel/data/taskfile/record_file_text.h"
#include "kernel/data/taskfile/simple_task.h"

#include <cstdlib>

// Whatever was read must come back unchanged from a save.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto task = core::SimpleTask::fromText(input);
    // A task that gives no text to save is not compared.
    if (const auto saved = task.toText()) {
        const auto again = core::SimpleTask::fromText(*saved);
        for (const core::SimpleSection& section : task) {
            if (!std::ranges::equal(section, again.section(section.name())))
                std::abort();
        }
    }
    // The joined text may go on after the input, but must begin with it.
    if (!core::RecordFileText(input).joined().starts_with(input))
        std::abort();
    return 0;
}
