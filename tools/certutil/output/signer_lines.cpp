/*
 * Writes the lines that name the signers of a verified file and reads them back. Both directions
 * share kSignerPrefix, and signerLine passes the subject through printable, so a subject cannot
 * break the line by which signerSubjects later finds it.
 */
#include "tools/certutil/output/signer_lines.h"

#include <algorithm>

namespace certutil {

std::string printable(std::string_view text)
{
    std::string shown(text);
    for (char& character : shown) {
        // Without the cast, where char is signed, UTF-8 bytes from 0x80 up would be negative,
        // hence below 0x20, and Cyrillic names would become question marks.
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F)
            character = '?';
    }
    return shown;
}

std::string signerLine(std::string_view subjectUtf8)
{
    return std::string(kSignerPrefix).append(printable(subjectUtf8)).append("\n");
}

std::vector<std::string> signerSubjects(std::string_view output)
{
    std::vector<std::string> subjects;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        std::string_view line = output.substr(0, end);
        output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with(kSignerPrefix))
            subjects.emplace_back(line.substr(kSignerPrefix.size()));
    }
    return subjects;
}

bool signedBy(std::string_view output, std::string_view subjectUtf8)
{
    const std::vector<std::string> subjects = signerSubjects(output);
    return !subjectUtf8.empty() && std::find(subjects.begin(), subjects.end(), subjectUtf8) != subjects.end();
}

}  // namespace certutil
