#include "crypto/providers/shared/coding_walk.h"

#include "account/document_types.h"
#include "account/guid.h"
#include "crypto/providers/shared/row_files.h"
#include "crypto/providers/shared/task_settings.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <algorithm>
#include <array>
#include <map>

namespace providers {
namespace {

using account::QueueStatus;
using contracts::SignerRole;

constexpr int kPaymentOrderType = 16;
constexpr std::string_view kPaymentSection = "PAYMENT";
constexpr std::array<std::string_view, 2> kSignerNamePrefixes = {"SIGN_ID_", "SIGN_NAME_"};

/// The names of signers that nameSignerInOrders puts into the source; they are for the printed form alone.
bool isSignerName(std::string_view name)
{
    return std::ranges::any_of(kSignerNamePrefixes, [&](std::string_view prefix) { return name.starts_with(prefix); });
}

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

/// One signature of the current row. All is done in a draft, which becomes DEST only when nothing else can fail.
class RowCoder {
public:
    RowCoder(contracts::CryptoTask& task, CodingEngine& engine, const CodingRules& rules, RowFiles files)
        : row_(*task.docs), folder_(task.workDir), engine_(engine), rules_(rules), files_(std::move(files)),
          isFirst_(row_.dest().empty()), draft_(folder_)
    {}

    bool code(QueueStatus newStatus)
    {
        const auto input = isFirst_ ? prepareSource() : files_.destPath;
        if (!input || !engine_.sign(*input, draft_.path()))
            return false;
        const auto keyId = row_.type() == kPaymentOrderType ? engine_.keyId() : std::nullopt;
        if (newStatus == QueueStatus::Ready && !encrypt())
            return false;
        if (!(isFirst_ ? publish(newStatus) : supersede(newStatus)))
            return false;
        return !keyId || nameSignerInOrders(*keyId);
    }

    /// A later signature goes only onto a copy that was signed from the source as it now stands: a text that came
    /// over the source after the first signature must not go to the bank under that signature. Told when it is not.
    bool fitsItsSource() const
    {
        if (isFirst_)
            return true;
        const auto signedCopy = platform::readFile(files_.destPath);
        if (!signedCopy)
            return true;  // the module tells that it cannot be read
        const auto document = platform::readFile(files_.sourcePath);
        const auto input = document ? signedInput(*document) : std::nullopt;
        if (input && signedCopy->find(*input) != std::string::npos)
            return true;
        report(rules_.attendance,
               formatText("Документ '%s' изменен после первой подписи и не подписан: сохраните его заново"_dos,
                          row_.comment()));
        return false;
    }

private:
    bool signsAcceptancePart() const { return rules_.signsAcceptancePart && account::getACPTFlag(row_.type()) > 0; }

    /// What the first signature signs, made from the source as it stands. The signers' names that an earlier
    /// signature wrote into a payment order are left out, so that a later signature can tell its source again.
    std::optional<std::string> signedInput(const std::string& document) const
    {
        if (signsAcceptancePart()) {
            const auto part = engine_.acceptancePart(document);
            return part ? std::optional<std::string>(*part) : std::nullopt;
        }
        const std::string text = withoutSignerNames(document);
        return rules_.withSendNumber ? withSendNumber(text) : text;
    }

    std::string withoutSignerNames(const std::string& document) const
    {
        if (row_.type() != kPaymentOrderType)
            return document;
        core::SimpleTask task = core::SimpleTask::fromText(document);
        bool named = false;
        if (core::SimpleSection* orders = task.has(kPaymentSection) ? task.get(kPaymentSection) : nullptr) {
            for (core::SimpleRecord& order : *orders) {
                for (int index = order.getCount() - 1; index >= 0; --index) {
                    if (isSignerName(order.get(index)->name))
                        named = order.del_item(index);
                }
            }
        }
        return named ? task.toText().value_or(document) : document;
    }

    std::optional<std::string> prepareSource()
    {
        const auto document = platform::readFile(files_.sourcePath);
        const auto input = document ? signedInput(*document) : std::nullopt;
        // Signed under its own name where nothing is added to it.
        if (input && !signsAcceptancePart() && !rules_.withSendNumber && *input == *document)
            return files_.sourcePath;
        if (input && draft_.write(*input))
            return draft_.path();
        failToWrite();
        return std::nullopt;
    }

    bool encrypt()
    {
        if (!engine_.complete(draft_.path(), row_.type()))
            return false;
        if (rules_.withGuid && !(guid_ = account::getGUID()))
            return false;
        encrypted_ = engine_.encrypt(draft_.path(), draft_.path());
        return encrypted_;
    }

    /// Makes the draft the row's DEST, a name that the row must not hold yet.
    bool publish(QueueStatus newStatus)
    {
        if (!draft_.keepAs(files_.destPath))
            return failToWrite();
        return enter(files_, [&] { fillRow(newStatus); });
    }

    // A file and its row cannot change in one step. So while DEST is replaced the row names a copy of what it was:
    // should we die then, the retry signs that copy, and not a file that is signed and encrypted already.
    bool supersede(QueueStatus newStatus)
    {
        const auto copy = withSpareDest(row_, folder_);
        if (!copy || !platform::copyFile(files_.destPath, copy->destPath))
            return failToWrite();
        if (!enter(*copy, [] {}) || !publish(newStatus))
            return false;
        platform::removeFile(copy->destPath);
        return true;
    }

    /// Writes the row with a new file as its DEST, or else removes that file.
    bool enter(const RowFiles& files, const std::function<void()>& otherChanges) const
    {
        const bool written = updateRow(row_.table(), rules_.attendance, [&] {
            row_.setDest(files.destName);
            otherChanges();
        });
        if (!written)
            platform::removeFile(files.destPath);
        return written;
    }

    void fillRow(QueueStatus newStatus) const
    {
        if (isFirst_)
            row_.setSendNumber(1);
        account::makeCodeLine(row_.table(), account::Stage::Signed);
        row_.setStatus(newStatus);
        if (encrypted_)
            row_.setDestLength(sizeOfFile(files_.destPath));
        if (guid_)
            row_.setGuid(*guid_);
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
        const auto text = document.toText();
        const bool saved = text && platform::writeFile(files_.sourcePath, *text, platform::Durability::OldOrNew);
        if (!saved && rules_.attendance == Attendance::Interactive)
            wxf::errMsg(wxf::ErrorText::SaveRequest);
        return saved;
    }

    bool failToWrite() const
    {
        report(rules_.tellsFileFailures ? Attendance::Interactive : rules_.attendance, kCannotCreateFile);
        return false;
    }

    const account::QueueRow row_;
    const std::string& folder_;
    CodingEngine& engine_;
    const CodingRules& rules_;
    const RowFiles files_;
    const bool isFirst_;
    ScratchFile draft_;
    std::optional<std::string> guid_;
    bool encrypted_ = false;
};

/// The row awaits signatures of particular roles, rather than any one signature or none.
bool awaitsRoles(QueueStatus status)
{
    return status > QueueStatus::NeedsAnySignature && status <= QueueStatus::NeedsBothSignatures;
}

/// What a run tells the user of the rows that it leaves in preparation for want of a key: those that already carry
/// this signature, and the signatures that no key at hand gives.
class Leftovers {
public:
    explicit Leftovers(const Signer& signer) : signer_(signer) {}

    void notice(const account::QueueRow& row, QueueStatus leftAwaiting, bool carriesThisSignature)
    {
        if (carriesThisSignature)
            alreadySigned_.note(row);
        const int awaited = static_cast<int>(leftAwaiting);
        for (const auto& [role, name] : kRoleNames) {
            if (awaitsRoles(leftAwaiting) && (awaited & role) != 0 && (signer_.rolesAtHand & role) == 0)
                keyless_[name].note(row);
        }
    }

    void tell(Attendance attendance) const
    {
        std::string text;
        if (alreadySigned_.count == 1)
            text = formatText("Документ '%s' уже подписан подписью %s"_dos, alreadySigned_.first, signer_.name);
        else if (alreadySigned_.count > 1)
            text = formatText("Документы, уже подписанные подписью %s: %d"_dos, signer_.name, alreadySigned_.count);
        for (const auto& [role, rows] : keyless_) {
            if (!text.empty())
                text += '\n';
            text += rows.count == 1
                        ? formatText("Ни один ключ в списке ключей не ставит %s: документ '%s' останется в "
                                     "подготовке"_dos,
                                     role, rows.first)
                        : formatText("Ни один ключ в списке ключей не ставит %s: документы (%d) останутся в "
                                     "подготовке"_dos,
                                     role, rows.count);
        }
        if (!text.empty() && attendance == Attendance::Interactive)
            wxf::wxfShowMessage(text);
    }

private:
    struct Rows {
        int count = 0;
        std::string first;  ///< its comment

        void note(const account::QueueRow& row)
        {
            if (count++ == 0)
                first = row.comment();
        }
    };

    /// The signatures that a document awaits one by one; STAT 2 is any one of them, which every key gives.
    static constexpr std::pair<int, std::string_view> kRoleNames[] = {
        {static_cast<int>(SignerRole::First), "1-ю подпись"_dos},
        {static_cast<int>(SignerRole::Second), "2-ю подпись"_dos},
    };

    const Signer& signer_;
    Rows alreadySigned_;
    std::map<std::string_view, Rows> keyless_;
};

/// A row that this signer skips, though it has signed it with this signer's role already.
bool carriesSignature(const account::QueueRow& row, SignerRole role)
{
    const bool oneOfTwo = role == SignerRole::First || role == SignerRole::Second;
    return oneOfTwo && (static_cast<int>(row.status()) & static_cast<int>(role)) == 0 && !row.dest().empty();
}

}  // namespace

void codeDocuments(contracts::CryptoTask& task, CodingEngine& engine, const CodingRules& rules)
{
    const account::QueueRow row(*task.docs);
    Leftovers leftovers(rules.signer);
    for (bool found = task.firstDoc(); found; found = task.nextDoc()) {
        auto newStatus = statusAfter(row.status(), rules.signer.role);
        if (!newStatus) {
            if (awaitsRoles(row.status()))
                leftovers.notice(row, row.status(), carriesSignature(row, rules.signer.role));
            continue;
        }
        if (rules.acceptanceSignedOnce && account::getACPTFlag(row.type()) > 0)
            newStatus = QueueStatus::Ready;
        auto files = filesOf(row, task.workDir);
        if (!files)
            return report(rules.attendance, kCannotCreateFile);
        RowCoder coder(task, engine, rules, std::move(*files));
        if (!coder.fitsItsSource())
            continue;
        if (!coder.code(*newStatus))
            return;
        leftovers.notice(row, *newStatus, false);
    }
    leftovers.tell(rules.attendance);
}

}  // namespace providers
