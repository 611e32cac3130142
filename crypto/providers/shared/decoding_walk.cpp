#include "crypto/providers/shared/decoding_walk.h"

#include "account/decoding_failures.h"
#include "account/document_types.h"
#include "crypto/providers/shared/row_files.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace providers {
namespace {

constexpr std::string_view kMissingSignatureNotice =
    "\r\n\r\n"
    "  ******************** Информация системы Финдеск *******************\r\n"
    "  ***                                                                 ***\r\n"
    "  ***         На данном документе отсутствовала подпись банка         ***\r\n"
    "  ***                                                                 ***\r\n"
    "  ***********************************************************************\r\n"_dos;

constexpr std::string_view kCannotCopyFile = "Ошибка копирования файла"_dos;
constexpr std::string_view kCannotDecode = "Ошибка при раскодировании документа %s"_dos;

enum class Outcome { GoOn, Stop, Undecodable };

class DecodingWalk {
public:
    DecodingWalk(contracts::CryptoTask& task, DecodingEngine& engine, const DecodingRules& rules)
        : task_(task), row_(*task.docs), engine_(engine), attendance_(rules.attendance),
          keepsRefused_(rules.keepsRefused)
    {}

    bool run()
    {
        Outcome outcome = Outcome::GoOn;
        for (bool found = task_.firstDoc(); found; found = outcome == Outcome::GoOn && task_.nextDoc()) {
            showWait();
            if (row_.dest().empty())
                outcome = decodeRow();
        }
        return outcome != Outcome::Undecodable;
    }

private:
    Outcome decodeRow()
    {
        const auto files = filesOf(row_, task_.workDir);
        // A name that would lead out of the folder says enough by itself.
        if (!files)
            return undecodable({});
        ScratchFile draft(task_.workDir);
        const Decoding decoding = engine_.decode(files->sourcePath, draft.path());
        switch (decoding.verdict) {
        case Verdict::KeyRefused:
            return Outcome::Stop;
        case Verdict::Failed:
            return undecodable(decoding.reason);
        case Verdict::SignedByBank:
        case Verdict::NotSignedByBank:
            break;
        }
        // A message that carries no document, such as a keyring.
        if (!platform::isFile(draft.path()))
            return undecodable(kCannotCreateFile);

        // Automatic processing follows a silent run, and would act on whatever that completes.
        const bool doubtful = decoding.verdict == Verdict::NotSignedByBank;
        if (doubtful && attendance_ == Attendance::Silent) {
            platform::removeFile(files->destPath);
            return Outcome::GoOn;
        }

        const bool accepted = !doubtful || userAccepts();
        if (!accepted && !keepsRefused_)
            return Outcome::Stop;
        if (const auto failure = accepted ? annotate(draft, doubtful) : std::nullopt) {
            fail(*failure);
            return Outcome::Stop;
        }
        if (!draft.keepAs(files->destPath)) {
            fail(kCannotCreateFile);
            return Outcome::Stop;
        }
        return accepted && completeRow(*files) ? Outcome::GoOn : Outcome::Stop;
    }

    /// The one message of a document that cannot be decoded: which, and why.
    Outcome undecodable(std::string_view reason)
    {
        if (attendance_ == Attendance::Silent)
            return Outcome::Undecodable;
        wait_.reset();
        std::string message = formatText(kCannotDecode, documentName());
        if (!reason.empty())
            message.append("\n").append(reason);
        engine_.tellFailure(message);
        account::noteFailedDecoding(row_.source());
        return Outcome::Undecodable;
    }

    /// As the list shows it; a file decoded for another library may have no comment.
    std::string documentName() const { return row_.comment().empty() ? row_.source() : row_.comment(); }

    bool userAccepts()
    {
        wait_.reset();
        if (!wxf::wxfAnswerMessage(formatText("Документ '%s' подписан не банком\nПродолжать ?"_dos, documentName())))
            return false;
        showWait();
        return true;
    }

    /// Nothing when the draft is ready; otherwise what to tell the user. A draft that cannot take its signers' names
    /// fails the row rather than pass for one whose inner signatures did not check.
    std::optional<std::string_view> annotate(ScratchFile& draft, bool doubtful)
    {
        const bool acceptance = account::getACPTFlag(row_.type()) > 0;
        if (!acceptance && !doubtful)
            return std::nullopt;
        auto document = platform::readFile(draft.path());
        if (!document)
            return kCannotCreateFile;
        const std::string header = acceptance ? engine_.signerListHeader(*document) : "";
        document->insert(0, header);
        if (doubtful)
            *document += kMissingSignatureNotice;
        if (draft.write(*document))
            return std::nullopt;
        return header.empty() ? kCannotCreateFile : kCannotCopyFile;
    }

    bool completeRow(const RowFiles& files)
    {
        return updateRow(row_.table(), attendance_, [&] {
            row_.setDest(files.destName);
            row_.setDestLength(sizeOfFile(files.destPath));
        });
    }

    void showWait()
    {
        // A silent run works under automatic processing, with nobody to wait.
        if (!wait_ && attendance_ == Attendance::Interactive)
            wait_.emplace(kPleaseWait);
    }

    void fail(std::string_view text)
    {
        wait_.reset();
        report(attendance_, text);
    }

    contracts::CryptoTask& task_;
    const account::QueueRow row_;
    DecodingEngine& engine_;
    const Attendance attendance_;
    const bool keepsRefused_;
    std::optional<wxf::WaitMessage> wait_;
};

}  // namespace

void DecodingEngine::tellFailure(std::string_view message)
{
    wxf::wxfErrorMessage(message);
}

bool decodeDocuments(contracts::CryptoTask& task, DecodingEngine& engine, const DecodingRules& rules)
{
    return DecodingWalk(task, engine, rules).run();
}

}  // namespace providers
