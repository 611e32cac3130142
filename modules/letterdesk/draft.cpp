/*
 * Turns a stored letter into an editable draft and an edited draft into a queued document.
 * Draft::open takes the header, body and enclosure list from the letter's box, and the draft keeps
 * that box, because contentOf extracts enclosures from it only when their bytes are wanted. On
 * saving, compose gathers all contents in memory before queueDocument is called, so one unreadable
 * attachment ends the save with nothing queued.
 */
#include "modules/letterdesk/draft.h"

#include "account/queued_document.h"
#include "account/user.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace letterdesk {
namespace {

using wxf::ErrorText;

std::optional<OutgoingLetter> compose(const Draft& draft)
{
    OutgoingLetter letter{.comment = draft.comment, .body = draft.body};
    // Only the outgoing letter gets the PostComm setting; the draft's own comment stays empty.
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

}  // namespace

std::optional<Draft> Draft::open(int type, const std::string& path, const Correspondents& book)
{
    Draft draft{.type = type, .path = path, .stored = LetterBox::open(path)};
    if (!draft.stored) {
        wxf::errMsg(ErrorText::ReadRequest);
        return std::nullopt;
    }

    const LetterHeader& header = draft.stored->header();
    // A header that names no body yields an empty string, which counts as read. Only a failed
    // extraction leaves nullopt, and that alone makes an otherwise complete letter not intact.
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

    // The path is passed on only for a draft with a stored box; a new letter gives an empty one.
    const auto queued =
        account::queueDocument(draft.stored ? draft.path : std::string(), encode(*letter), draft.type, letter->comment);
    if (!queued)
        wxf::errMsg(queued.failure());
    return bool(queued);
}

}  // namespace letterdesk
