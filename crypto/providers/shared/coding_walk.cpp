#include "crypto/providers/shared/coding_walk.h"

#include "account/document_types.h"
#include "account/guid.h"
#include "crypto/providers/shared/row_files.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace providers {
namespace {

using account::QueueStatus;
using contracts::SignerRole;

constexpr int kPaymentOrderType = 16;
constexpr std::string_view kPaymentSection = "PAYMENT";

/// What the row will still await after this signature; nothing when it is not this signer's to sign.
std::optional<QueueStatus> statusAfter(QueueStatus status, SignerRole role)
{
    if (status == QueueStatus::NeedsAnySignature)
        return QueueStatus::Ready;
    const int awaited = static_cast<int>(status);
    const int given = static_cast<int>(role);
    if (status < QueueStatus::NeedsAnySignature || status > QueueStatus::NeedsBothSignatures || (awaited & given) == 0)
        return std::nullopt;
    return QueueStatus{awaited & ~given};
}

/// One signature of the current row. DEST is written by the last step alone, so that a retry starts afresh.
class RowCoder {
public:
    RowCoder(contracts::CryptoTask& task, CodingEngine& engine, const CodingRules& rules, RowFiles files)
        : row_(*task.docs), engine_(engine), rules_(rules), files_(std::move(files)), draft_(task.workDir)
    {}

    bool code(QueueStatus newStatus)
    {
        const bool first = row_.dest().empty();
        const auto earlier = first ? std::nullopt : platform::readFile(files_.destPath);
        const auto input = first ? prepareSource() : files_.destPath;
        if (!input)
            return false;

        const bool last = newStatus == QueueStatus::Ready;
        if (!engine_.sign(*input, last ? draft_.path() : files_.destPath))
            return false;
        const auto keyId = row_.type() == kPaymentOrderType ? engine_.keyId() : std::nullopt;
        if (last && !encrypt())
            return false;

        if (!updateRow(row_.table(), rules_.attendance, [&] { fillRow(newStatus, first); })) {
            takeBack(earlier);
            return false;
        }
        return !keyId || nameSignerInOrders(*keyId);
    }

private:
    std::optional<std::string> prepareSource()
    {
        const bool acceptance = account::getACPTFlag(row_.type()) > 0;
        if (!acceptance && !rules_.withSendNumber)
            return files_.sourcePath;
        if (acceptance ? copyAcceptancePart() : addSendNumber(files_.sourcePath, draft_.path()))
            return draft_.path();
        report(rules_.attendance, kCannotCreateFile);
        return std::nullopt;
    }

    bool copyAcceptancePart()
    {
        const auto document = platform::readFile(files_.sourcePath);
        return document && platform::writeFile(draft_.path(), engine_.acceptancePart(*document));
    }

    bool encrypt()
    {
        if (!engine_.complete(draft_.path(), row_.type()))
            return false;
        guid_ = account::getGUID();
        return guid_ && engine_.encrypt(draft_.path(), files_.destPath);
    }

    void fillRow(QueueStatus newStatus, bool first) const
    {
        if (first) {
            row_.setSendNumber(1);
            row_.setDest(files_.destName);
        }
        account::makeCodeLine(row_.table(), account::Stage::Signed);
        row_.setStatus(newStatus);
        if (guid_) {
            row_.setDestLength(sizeOfFile(files_.destPath));
            row_.setGuid(*guid_);
        }
    }

    // The row still asks for this signature, so its file must not hold it.
    void takeBack(const std::optional<std::string>& earlier) const
    {
        if (row_.dest().empty())
            platform::removeFile(files_.destPath);
        else if (!earlier || !platform::writeFile(files_.destPath, *earlier))
            report(rules_.attendance, kCannotCreateFile);
    }

    // For the printed form only: the bank gets the document as it was signed.
    bool nameSignerInOrders(std::string_view keyId) const
    {
        core::SimpleTask document;
        if (!document.readFile(files_.sourcePath) || !document.has(kPaymentSection))
            return true;
        for (core::SimpleRecord& order : *document.get(kPaymentSection)) {
            order.add(formatText("SIGN_ID_%d", rules_.signer.role), keyId);
            order.add(formatText("SIGN_NAME_%d", rules_.signer.role), rules_.signer.name);
        }
        const bool saved = document.writeFile(files_.sourcePath);
        if (!saved && rules_.attendance == Attendance::Interactive)
            wxf::errMsg(wxf::ErrorText::SaveRequest);
        return saved;
    }

    const account::QueueRow row_;
    CodingEngine& engine_;
    const CodingRules& rules_;
    const RowFiles files_;
    ScratchFile draft_;
    std::optional<std::string> guid_;
};

}  // namespace

void codeDocuments(contracts::CryptoTask& task, CodingEngine& engine, const CodingRules& rules)
{
    const account::QueueRow row(*task.docs);
    for (bool found = task.firstDoc(); found; found = task.nextDoc()) {
        const auto newStatus = statusAfter(row.status(), rules.signer.role);
        if (!newStatus)
            continue;
        auto files = filesOf(row, task.workDir);
        if (!files)
            return report(rules.attendance, kCannotCreateFile);
        if (!RowCoder(task, engine, rules, std::move(*files)).code(*newStatus))
            return;
    }
}

}  // namespace providers
