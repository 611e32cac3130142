// A processing library that answers with the number in the row's comment, and has an effect that can be counted and
// that lasts through a power cut once the handler has returned: each run adds the row's SOURCE to handled.txt in the
// user folder.

#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "account/user.h"
#include "contracts/document_type.h"
#include "platform/os/file_system.h"

EXPORTED contracts::ProcessResult _PROC_DOC(core::DTable& table)
{
    const account::QueueRow row(table);
    const int result = row.number(account::column::kComment);
    const std::string handled = account::getUserPath() + "handled.txt";
    static_cast<void>(platform::writeFile(handled, platform::readFile(handled).value_or("") + row.source() + "\n",
                                          platform::Durability::Lasting));
    account::closeBase(account::QueueBase::Incoming);  // as a library that queues a document of its own may do
    return contracts::ProcessResult{result};
}
CHECK_EXPORT(contracts::kProcDoc, _PROC_DOC);
