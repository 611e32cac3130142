// A processing library that answers with the number in the row's comment, and has an effect that can be counted and
// that lasts through a power cut once the handler has returned: handled.txt in the user folder lists the SOURCE of
// each answer that it has handled. The list is its own journal, replaced whole, so that a second run over one answer
// adds nothing, as the processing expects of a handler.

#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "account/user.h"
#include "contracts/document_type.h"
#include "platform/os/file_system.h"

EXPORTED contracts::ProcessResult _PROC_DOC(core::DTable& table)
{
    const account::QueueRow row(table);
    const int result = row.number(account::column::kComment);
    const std::string list = account::getUserPath() + "handled.txt";
    const std::string handled = platform::readFile(list).value_or("");
    const std::string line = row.source() + "\n";
    if (!handled.starts_with(line) && handled.find("\n" + line) == std::string::npos &&
        !platform::writeFile(list, handled + line, platform::Durability::Lasting))
        return contracts::ProcessResult::Keep;
    account::closeBase(account::QueueBase::Incoming);  // as a library that queues a document of its own may do
    return contracts::ProcessResult{result};
}
CHECK_EXPORT(contracts::kProcDoc, _PROC_DOC);
