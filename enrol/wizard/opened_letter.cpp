#include "enrol/wizard/opened_letter.h"

#include "account/user.h"
#include "enrol/shared/letter_entries.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/request_reader.h"
#include "kernel/data/io/file_device.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

namespace enrolwizard {
namespace {

constexpr std::string_view kMessageEntry = "letter.msg";

/// The entry in a new file of the user folder; nothing when the letter lacks it or no file can be made, which is told.
std::optional<std::string> extractToUserFolder(core::IO_DEVICE& letter, std::string_view entry)
{
    bool cannotCreate = false;
    auto path = core::makeCountedFile(account::getUserPath(), [&](const std::string& target) {
        const enrol::Extraction extraction = enrol::extractEntry(letter, entry, target);
        cannotCreate = extraction == enrol::Extraction::CannotCreate;
        return extraction == enrol::Extraction::Extracted;
    });
    if (cannotCreate)
        wxf::errMsg(wxf::ErrorText::ReadRequest);
    return path;
}

}  // namespace

OpenedLetter::~OpenedLetter()
{
    for (const std::string& file : extracted_)
        platform::removeFile(file);
}

bool OpenedLetter::load(std::string_view path)
{
    core::FILE_DEVICE letter;
    if (!letter.open(path, core::FileMode::Read)) {
        wxf::errMsg(wxf::ErrorText::ReadRequest);
        return false;
    }
    const auto message = extractToUserFolder(letter, kMessageEntry);
    if (!message)
        return true;
    const auto xml = platform::readFile(*message);
    platform::removeFile(*message);
    if (!xml) {
        wxf::errMsg(wxf::ErrorText::ReadRequest);
        return true;
    }
    readRegistrationRequest(*xml, module_, [&](std::string_view entry) {
        const auto request = extractToUserFolder(letter, entry);
        if (!request)
            return WinText();
        extracted_.push_back(*request);
        return DOS2WIN(*request);
    });
    return true;
}

}  // namespace enrolwizard
