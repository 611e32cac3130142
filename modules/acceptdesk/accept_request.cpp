#include "modules/acceptdesk/accept_request.h"

#include "account/document_types.h"
#include "account/user.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/acceptdesk/request_file.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/random.h"
#include "view/messages.h"

namespace acceptdesk {
namespace {

/// Names drawn for a scratch before the folder counts as one in which none can be made.
constexpr int kNameTries = 100;
constexpr std::size_t kNameDigits = 8;

std::string scratchName()
{
    // Not a request name: the engine would take the row of a queued document of that name for this one's, and lock
    // it.
    std::string digits;
    for (const unsigned char byte : platform::randomBytes(kNameDigits))
        digits.push_back(static_cast<char>('0' + byte % 10));
    return formatText("%srequest-%s.tmp", platform::kDraftPrefix, digits);
}

}  // namespace

TAcceptRequest::TAcceptRequest(std::string_view requestPath, int type) : TAcceptRequest(requestPath, type, true) {}

TAcceptRequest::TAcceptRequest(std::string_view requestPath, int type, bool writesOut)
    : error_(extract(requestPath, account::getNameByType(type), writesOut))
{}

TAcceptRequest TAcceptRequest::checked(std::string_view requestPath, int type)
{
    return TAcceptRequest(requestPath, type, false);
}

TAcceptRequest::~TAcceptRequest()
{
    discard();
}

void TAcceptRequest::discard()
{
    if (!scratch_)
        return;
    scratch_.reset();  // an open file cannot be removed
    platform::removeFile(path_);
    path_.clear();
}

TAcceptRequest::Error TAcceptRequest::extract(std::string_view requestPath, const std::string& typeName, bool writesOut)
{
    const auto bytes = platform::readFile(requestPath);
    if (!bytes)
        return Error::NoRequest;
    if (!isRequest(*bytes)) {
        wxf::wxfWinErrorMessage("Не поддерживаемый формат запроса"_win);
        reported_ = true;
    }
    const auto content = unwrap(*bytes, typeName);
    if (!content)
        return Error::NoDocument;

    core::SimpleTask task;
    if (core::MemoryDevice text(content->document); !task.read(text))
        return Error::BadDocument;
    if (core::SimpleSection* section = task.get(typeName)) {
        for (core::SimpleRecord& record : *section) {
            record.add(kFirstSignerKey, content->sign1);
            record.add(kSecondSignerKey, content->sign2);
        }
    }
    const auto text = task.toText();
    if (!text)
        return Error::NotWritten;
    return writesOut ? writeOut(*text) : Error::None;
}

/// A scratch needs no sync: should the power go, the sweep removes whatever is left of it.
TAcceptRequest::Error TAcceptRequest::writeOut(std::string_view text)
{
    const std::string folder = core::checkPath(account::getUserPath());
    for (int tries = 0; tries < kNameTries; ++tries) {
        const std::string path = folder + scratchName();
        auto file = platform::File::open(
            path, {.access = platform::Access::ReadWrite, .create = platform::Create::New, .patience = {}});
        if (!file) {
            if (platform::lastError() == platform::FileError::Exists)
                continue;
            return Error::NotWritten;
        }
        path_ = path;
        const bool written = file->write(text);
        scratch_ = std::move(file);
        if (!written)
            discard();
        return written ? Error::None : Error::NotWritten;
    }
    return Error::NotWritten;
}

}  // namespace acceptdesk
