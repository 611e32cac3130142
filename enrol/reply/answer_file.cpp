/*
 * Finds uuencoded entries by name in one device that the constructor opens. The methods share its
 * read position, so read() and authorityEntries() go back to the start before each search.
 */
#include "enrol/reply/answer_file.h"

#include "account/user.h"
#include "enrol/reply/answer.h"
#include "kernel/data/io/uuencode.h"
#include "view/messages.h"

namespace enrolreply {

AnswerFile::AnswerFile(std::string_view path)
{
    if (!device_.open(path, core::FileMode::Read))
        wxf::errMsg(wxf::ErrorText::ReadRequest);
}

enrol::Extraction AnswerFile::extract(std::string_view entryName, std::string_view target)
{
    const enrol::Extraction extraction = enrol::extractEntry(device_, entryName, target);
    if (extraction == enrol::Extraction::CannotCreate)
        wxf::errMsg(wxf::ErrorText::ReadRequest);
    return extraction;
}

std::unique_ptr<providers::ScratchFile> AnswerFile::extractTemporary(std::string_view entryName)
{
    auto file = std::make_unique<providers::ScratchFile>(account::getUserPath());
    // On failure `file` is destroyed here, so the caller never gets a path without its entry.
    if (file->path().empty() || extract(entryName, file->path()) != enrol::Extraction::Extracted)
        return nullptr;
    return file;
}

std::optional<std::string> AnswerFile::read(std::string_view entryName)
{
    device_.seek(0);
    return core::uu_decodeBytes(device_, entryName);
}

std::vector<std::string> AnswerFile::authorityEntries()
{
    // Decodes the whole entry just to learn whether it is there.
    const auto present = [this](std::string_view name) {
        device_.seek(0);
        return core::uu_decodeBytes(device_, name).has_value();
    };
    std::vector<std::string> names;
    if (present(kAuthorityEntry))
        names.emplace_back(kAuthorityEntry);
    // The loop ends at the first gap: with cacert0.pem and cacert2.pem, only the former is listed.
    for (int number = 0;; ++number) {
        std::string name = numberedAuthorityEntry(number);
        if (!present(name))
            break;
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace enrolreply
