/*
 * Decodes straight into the target and deletes it when decoding or the final sync fails, so a file
 * that stood there before is lost as well.
 */
#include "enrol/shared/letter_entries.h"

#include "kernel/data/io/file_device.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/file_system.h"

namespace enrol {

Extraction extractEntry(core::IO_DEVICE& letter, std::string_view entryName, std::string_view target)
{
    core::FILE_DEVICE output;
    if (!output.open(target, core::FileMode::Write) || !output.resume())
        return Extraction::CannotCreate;
    letter.seek(0);
    const bool decoded = core::uu_decode(letter, output, core::getFileName(entryName)) >= 0 && output.sync();
    // Closed before the removal below, since Windows may refuse to delete an open file.
    output.close();
    if (decoded)
        return Extraction::Extracted;
    platform::removeFile(target);
    return Extraction::Missing;
}

}  // namespace enrol
