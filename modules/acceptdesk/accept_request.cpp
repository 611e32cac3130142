#include "modules/acceptdesk/accept_request.h"

#include "account/document_types.h"
#include "account/user.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/acceptdesk/request_file.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

namespace acceptdesk {

TAcceptRequest::TAcceptRequest(std::string_view requestPath, int type)
    : error_(extract(requestPath, account::getNameByType(type)))
{}

TAcceptRequest::~TAcceptRequest()
{
    if (!path_.empty())
        platform::removeFile(path_);
}

TAcceptRequest::Error TAcceptRequest::extract(std::string_view requestPath, const std::string& typeName)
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

    // Not a request name: the engine would take the row of a queued document of that name for this one's, and lock it.
    const std::string path = core::makeUnicName(account::getUserPath());
    const auto text = task.toText();
    if (!text || !platform::writeNewFile(path, *text))
        return Error::NotWritten;
    path_ = path;
    return Error::None;
}

}  // namespace acceptdesk
