// A processing library that answers with the number in the row's comment.

#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "contracts/document_type.h"

EXPORTED contracts::ProcessResult _PROC_DOC(core::DTable& table)
{
    const int result = account::QueueRow(table).number(account::column::kComment);
    account::closeBase(account::QueueBase::Incoming);  // as a library that queues a document of its own may do
    return contracts::ProcessResult{result};
}
CHECK_EXPORT(contracts::kProcDoc, _PROC_DOC);
