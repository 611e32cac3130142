#include "enrol/reply/bank_origin.h"

#include "enrol/reply/answer.h"

#include "account/query_table.h"
#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/tables/table.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace enrolreply {
namespace {

// The mark's last line, and the line that says what it means.
constexpr std::size_t kMarkFrameWidth = 71;
constexpr std::size_t kMarkTail = 600;

/// The rows of answers that this module opens. Other rows may carry in DEST what the sender chose, such as a read
/// receipt's pairing key, and must not vouch for a file of that name.
bool isAnswerRow(const account::QueueRow& row)
{
    switch (AnswerType{row.type()}) {
    case AnswerType::UserCertificate:
    case AnswerType::CipherSwitchData:
    case AnswerType::NewOrganisationData:
    case AnswerType::CipherSwitchSignal:
    case AnswerType::BankCertificateUpdate:
        return true;
    case AnswerType::CipherSwitchConfirmation:
        break;
    }
    return false;
}

/// A module's run gives the decoded file a name of its own; a file received as it stands keeps its SOURCE.
bool isDecodedRow(std::string_view fileName)
{
    const auto incoming = account::openArch(account::QueueBase::Incoming, account::getUserPath());
    if (!incoming)
        return false;
    account::QueryTable& table = *incoming;
    for (bool more = table.getFirst(); more; more = table.getNext()) {
        const account::QueueRow row(table);
        if (isAnswerRow(row) && row.dest() == fileName)
            return platform::foldedName(row.source()) != platform::foldedName(row.dest());
    }
    return false;
}

}  // namespace

bool endsWithForeignMark(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(" \r\n");
    if (end == std::string_view::npos)
        return false;
    text = text.substr(0, end + 1);
    const std::string frame(kMarkFrameWidth, '*');
    const std::string_view tail = text.substr(text.size() > kMarkTail ? text.size() - kMarkTail : 0);
    return text.ends_with("  " + frame) &&
           tail.find("На данном документе отсутствовала подпись банка"_dos) != std::string_view::npos;
}

AnswerOrigin originOf(std::string_view folder, std::string_view fileName, std::string_view comment)
{
    AnswerOrigin origin{.comment = std::string(comment)};
    const auto path = platform::joinPlainName(folder, fileName);
    if (!path)
        return origin;
    origin.decodedByModule =
        core::checkPath(folder) == core::checkPath(account::getRecievePath()) && isDecodedRow(fileName);
    const auto text = platform::readFile(*path);
    origin.signedByBank = text && !endsWithForeignMark(*text);
    return origin;
}

bool acceptOrigin(const AnswerOrigin& origin)
{
    if (origin.decodedByModule && origin.signedByBank)
        return true;
    return wxf::wxfAnswerMessage(formatText("Документ '%s' подписан не банком\nПродолжать ?"_dos, origin.comment)) == 1;
}

}  // namespace enrolreply
