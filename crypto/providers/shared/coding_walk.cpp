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
          isFirst_(row_.dest().empty()), draft_(folder_), source_(row_.source()), status_(row_.status()),
          dest_(row_.dest())
    {}

    /// The row changed under the walk, as another workstation saved the document: its signature was dropped, and
    /// the user told so.
    [[nodiscard]] bool foundChanged() const { return changed_; }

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
        if (input && isSignedFrom(*signedCopy, *input))
            return true;
        tellChanged();
        return false;
    }

private:
    bool signsAcceptancePart() const { return rules_.signsAcceptancePart && account::getACPTFlag(row_.type()) > 0; }

    /// What the first signature signs, made from the source as it stands.
    std::optional<std::string> signedInput(const std::string& document) const
    {
        if (signsAcceptancePart()) {
            const auto part = engine_.acceptancePart(document);
            return part ? std::optional<std::string>(*part) : std::nullopt;
        }
        return rules_.withSendNumber ? withSendNumber(document) : document;
    }

    /// The signers' names that each signature writes into a payment order after it signed (nameSignerInOrders)
    /// are no change of the document.
    bool isSignedFrom(const std::string& signedCopy, const std::string& input) const
    {
        if (const auto content = engine_.signedContent(files_.destPath)) {
            if (withoutSignerNames(*content) == withoutSignerNames(input))
                return true;
            // A module that opens every signature at once: an input signed already, as an acceptance part that the
            // bank signed, is opened as deep.
            ScratchFile signedInput(folder_);
            const auto inner = signedInput.write(input) ? engine_.signedContent(signedInput.path()) : std::nullopt;
            return inner && *inner == *content;
        }
        // A module that cannot tell what it signed: the text must stand in its copy, but for the lines of names
        // that the signature added and the blank lines that writing them moved.
        std::string text = withoutSignerLines(input);
        while (text.ends_with('\n') || text.ends_with('\r'))
            text.pop_back();
        return withoutSignerLines(signedCopy).find(text) != std::string::npos;
    }

    /// The same, line by line, for bytes that cannot be read as an order; blank lines go too.
    std::string withoutSignerLines(const std::string& text) const
    {
        if (row_.type() != kPaymentOrderType)
            return text;
        std::string kept;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
            const std::string_view line = std::string_view(text).substr(start, end - start);
            const std::string_view key = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
            if (!isSignerName(key) && key != "\n" && key != "\r\n")
                kept += line;
            start = end;
        }
        return kept;
    }

    /// The order as the bank reads it, without the signers' names.
    std::string withoutSignerNames(const std::string& text) const
    {
        if (row_.type() != kPaymentOrderType)
            return text;
        const std::string numbered = withSendNumber("");
        const std::size_t start = text.starts_with(numbered) ? numbered.size() : 0;
        core::SimpleTask task = core::SimpleTask::fromText(std::string_view(text).substr(start));
        if (core::SimpleSection* orders = task.has(kPaymentSection) ? task.get(kPaymentSection) : nullptr) {
            for (core::SimpleRecord& order : *orders) {
                for (int index = order.getCount() - 1; index >= 0; --index) {
                    if (isSignerName(order.get(index)->name))
                        order.del_item(index);
                }
            }
        }
        const auto stripped = task.toText();
        return stripped ? text.substr(0, start) + *stripped : text;
    }

    std::optional<std::string> prepareSource()
    {
        if (!signsAcceptancePart() && !rules_.withSendNumber)
            return files_.sourcePath;
        if (signsAcceptancePart() ? copyAcceptancePart() : addSendNumber(files_.sourcePath, draft_.path()))
            return draft_.path();
        failToWrite();
        return std::nullopt;
    }

    bool copyAcceptancePart()
    {
        const auto document = platform::readFile(files_.sourcePath);
        const auto part = document ? engine_.acceptancePart(*document) : std::nullopt;
        return part && draft_.write(*part);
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

    void tellChanged() const
    {
        report(rules_.attendance,
               formatText("Документ '%s' изменен после первой подписи и не подписан: сохраните его заново"_dos,
                          row_.comment()));
    }

    /// Writes the row with a new file as its DEST, or else removes that file. The row is read again under its lock
    /// first: a save that came since the walk read it gave the row a new SOURCE, its first status and no DEST, and
    /// what was signed here belongs to a text that is no longer there.
    bool enter(const RowFiles& files, const std::function<void()>& otherChanges)
    {
        const RowUpdate update = updateRowIf(
            row_.table(), rules_.attendance,
            [&] { return row_.source() == source_ && row_.status() == status_ && row_.dest() == dest_; },
            [&] {
                row_.setDest(files.destName);
                otherChanges();
            });
        if (update == RowUpdate::Written) {
            dest_ = files.destName;
            return true;
        }
        platform::removeFile(files.destPath);
        if (update == RowUpdate::Changed) {
            changed_ = true;
            tellChanged();
        }
        return false;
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
    /// The row as the walk read it, and as this signature may still write it.
    const std::string source_;
    const QueueStatus status_;
    std::string dest_;
    bool changed_ = false;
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
        if (!coder.code(*newStatus)) {
            if (coder.foundChanged())
                continue;
            return;
        }
        leftovers.notice(row, *newStatus, false);
    }
    leftovers.tell(rules.attendance);
}

}  // namespace providers
