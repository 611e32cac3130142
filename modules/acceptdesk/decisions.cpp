#include "modules/acceptdesk/decisions.h"

#include "account/document_types.h"
#include "account/query_table.h"
#include "account/queued_document.h"
#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "modules/acceptdesk/accept_request.h"
#include "modules/acceptdesk/request_file.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

namespace acceptdesk {
namespace {

using account::QueueBase;

constexpr int kRequestFlag = 1;
constexpr int kAcceptanceFlag = 2;
constexpr std::string_view kRefusalMark = "Отказ "_dos;

bool notForwarded(account::QueueFailure failure)
{
    if (failure == account::QueueFailure::NotWritten)
        wxf::wxfWinErrorMessage("Ошибка копирования"_win);
    else
        wxf::errMsg(wxf::ErrorText::QueueRequest);
    return false;
}

/// The messages tell an empty file from one without a header by their spelling.
WinText rewriteFailure(bool refusing, bool hadBytes)
{
    if (refusing)
        return hadBytes ? "Создать файл отказа не удалоь"_win : "Создать файл отказа не удалоcь"_win;
    return hadBytes ? "Создать файл отмены отказа не удалоь"_win : "Создать файл отмены отказа не удалось"_win;
}

/// Puts the outgoing queue on the document's row, if that is still in preparation.
account::QueryTable* findPrepared(const std::string& path)
{
    account::QueryTable* queue = account::openBase(QueueBase::Outgoing);
    return queue && queue->findSource(core::getFileName(path)) && isBeingPrepared(path) ? queue : nullptr;
}

}  // namespace

Role roleOf(int type)
{
    const int flag = account::getAFLAG(type);
    if (flag > kAcceptanceFlag)
        return Role::Refusal;
    return flag == kAcceptanceFlag ? Role::Acceptance : flag == kRequestFlag ? Role::Request : Role::None;
}

bool forwardRequest(const account::QueueRow& received)
{
    const auto source = platform::joinPlainName(account::getRecievePath(), received.dest());
    const auto request = source ? platform::readFile(*source) : std::nullopt;
    if (!request)
        return notForwarded(account::QueueFailure::NotWritten);

    // Checked before its copy is written, so that a request that does not read leaves nothing in the send folder.
    if (const auto unwrapped = TAcceptRequest::checked(*source, received.type()); !unwrapped) {
        if (!unwrapped.wasReported())
            wxf::errMsg(wxf::ErrorText::ReadRequest);
        return false;
    }
    const int preparedType = account::getPIFbyType(received.type());
    const auto queued = preparedType > 0 ? account::queueDocument({}, *request, preparedType, received.comment())
                                         : account::QueuedDocument(account::QueueFailure::NotQueued);
    return queued || notForwarded(queued.failure());
}

bool isBeingPrepared(std::string_view path)
{
    account::QueryTable* queue =
        account::getCurQuery() == QueueBase::Outgoing ? account::openBase(QueueBase::Outgoing) : nullptr;
    return queue && account::isInPreparation(queue->row().status()) &&
           platform::isSameFile(path, account::getSendPath() + queue->row().source());
}

void reverseDecision(const std::string& path, int type, std::string_view comment, const std::string& reason)
{
    const int newType = account::getAREF(type);
    if (newType == 0)
        return wxf::wxfWinErrorMessage("Для текущего типа документа в QTYPE.DAT не определен параметр AREF"_win);

    // Another workstation may have signed and sent the document while its window was open.
    account::QueryTable* queue = findPrepared(path);
    if (!queue)
        return wxf::errMsg(wxf::ErrorText::QueueRequest);

    const bool refusing = roleOf(type) == Role::Acceptance;
    const auto former = platform::readFile(path);
    if (!former)
        return wxf::errMsg(wxf::ErrorText::ReadRequest);
    const std::string typeName = account::getNameByType(type);
    // A text that carries its reason already, as one refused elsewhere may, is not given a second.
    const auto changed = refusing ? asRefusal(*former, typeName, reason) : withoutRefusal(*former, typeName);
    if (!changed)
        return wxf::wxfWinErrorMessage(rewriteFailure(refusing, !former->empty()));

    // The new text under a new name, then the row that names it with its new type and no signature, then the old
    // text and the copy signed from it (account/queued_document.h): a restart finds one decision or the other. A
    // row that was not signed keeps its status, as a change of type alone leaves it.
    const std::string newComment =
        refusing ? std::string(kRefusalMark).append(comment) : std::string(comment).erase(0, kRefusalMark.size());
    // The row is looked for again under the queue's lock: should another workstation have moved it since, a second
    // row would queue the document twice.
    account::QueuePlace place = account::outgoingQueue();
    place.formerFile = account::FormerFile::Queued;
    const auto queued =
        account::queueDocument(path, *changed, newType, newComment, place, account::MovedStatus::KeptUnlessSigned);
    if (!queued)
        return wxf::errMsg(queued.failure());
    if (auto* refresh = core::getFunction(contracts::kQueueLibrary, contracts::kRefreshTable))
        refresh();
}

}  // namespace acceptdesk
