#include "modules/letterdesk/container/letter_box.h"

#include <cstdlib>

namespace {

void readHostile(const std::string& input)
{
    const letterdesk::LetterBox letter(input);
    static_cast<void>(letter.extractBody());
    for (const auto* files : {&letter.header().attachments, &letter.header().updates}) {
        for (const letterdesk::Enclosure& file : *files)
            static_cast<void>(letter.extract(file));
    }
    if (!letterdesk::LetterBox(letter.withUpdatesDone()).header().updates.empty())
        std::abort();
}

/// Nothing that a user types may forge a header line or hide a file. A header line is read in pieces of 80
/// characters, so an address or a file name that fits one is what a user can send.
void readBack(const std::string& input)
{
    constexpr std::size_t kFitsALine = 40;
    const std::string line = input.substr(0, kFitsALine);
    const letterdesk::LetterBox letter(letterdesk::encode({{line}, input, input, {{line, input}}}));
    const letterdesk::LetterHeader& header = letter.header();
    if (!header.isComplete || header.addresses.size() != 1 || !header.updates.empty() ||
        header.attachments.size() != 1 || letter.extractBody() != input ||
        letter.extract(header.attachments[0]) != input)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    readHostile(input);
    readBack(input);
    return 0;
}
