#include "modules/letterdesk/draft.h"

#include "account/queue_bases.h"
#include "account/user.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace letterdesk {
namespace {

using wxf::ErrorText;

std::optional<OutgoingLetter> compose(const Draft& draft)
{
    OutgoingLetter letter{.comment = draft.comment, .body = draft.body};
    if (letter.comment.empty())
        letter.comment = account::settingText("Interface", "PostComm");
    for (const Correspondent& recipient : draft.correspondents)
        letter.logins.push_back(recipient.login);

    for (const Attachment& attachment : draft.attachments) {
        auto content = draft.contentOf(attachment);
        if (!content) {
            if (attachment.enclosed)
                wxf::wxfErrorMessage(formatText("Ошибка записи файла %s"_dos, attachment.name));
            else
                wxf::errMsg(ErrorText::SaveRequest);
            return std::nullopt;
        }
        letter.files.push_back({attachment.name, std::move(*content)});
    }
    return letter;
}

/// Gives the file's path.
std::optional<std::string> write(const Draft& draft, std::string_view bytes)
{
    if (draft.stored)
        return platform::writeFile(draft.path, bytes) ? std::optional(draft.path) : std::nullopt;

    return core::makeCountedFile(account::getSendPath(),
                                 [&](const std::string& target) { return platform::writeFile(target, bytes); });
}

/// Else the row would keep the signatures of a text that is no longer there.
void undoWrite(const Draft& draft, const std::string& path)
{
    if (!draft.stored)
        platform::removeFile(path);
    else if (!platform::writeFile(path, draft.stored->bytes()))
        wxf::errMsg(ErrorText::WriteDisk);
}

}  // namespace

std::optional<Draft> Draft::open(int type, const std::string& path, const Correspondents& book)
{
    Draft draft{.type = type, .path = path, .stored = LetterBox::open(path)};
    if (!draft.stored) {
        wxf::errMsg(ErrorText::ReadRequest);
        return std::nullopt;
    }

    const LetterHeader& header = draft.stored->header();
    const auto body = header.body ? draft.stored->extractBody() : std::string();
    if (!header.isComplete)
        wxf::errMsg(ErrorText::RequestText);
    else if (!body)
        wxf::errMsg(ErrorText::ReadRequest);

    draft.isIntact = header.isComplete && body;
    draft.correspondents = correspondentsOf(header, book);
    draft.comment = header.comment;
    draft.body = body.value_or("");
    for (const Enclosure& file : header.attachments)
        draft.attachments.push_back({.name = file.name, .enclosed = file});
    return draft;
}

std::optional<std::string> Draft::contentOf(const Attachment& attachment) const
{
    return attachment.enclosed ? stored->extract(*attachment.enclosed) : platform::readFile(attachment.path);
}

bool saveAndQueue(const Draft& draft)
{
    if (draft.correspondents.empty()) {
        wxf::wxfErrorMessage("Не задан ни один адресат"_dos);
        return false;
    }
    const auto letter = compose(draft);
    if (!letter)
        return false;

    const auto path = write(draft, encode(*letter));
    if (!path) {
        wxf::errMsg(ErrorText::SaveRequest);
        return false;
    }
    if (account::appendTask(*path, draft.type, letter->comment, account::QueueBase::Outgoing))
        return true;
    undoWrite(draft, *path);
    wxf::errMsg(ErrorText::QueueRequest);
    return false;
}

}  // namespace letterdesk
