// What the document lists ask of a letter without opening its window.

#include "account/journal/journal.h"
#include "account/queue_row.h"
#include "contracts/document_type.h"
#include "kernel/data/tables/filters/log_filter.h"
#include "kernel/data/text/text.h"
#include "modules/letterdesk/address_book.h"
#include "modules/letterdesk/container/letter_box.h"
#include "modules/letterdesk/updates.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <algorithm>

namespace letterdesk {
namespace {

using contracts::AddLine;
using core::LogAtom;
using core::LogCode;

constexpr char kSentField[] = "out";
constexpr char kReceivedField[] = "in";
constexpr char kAddressField[] = "address";
constexpr char kFlagKind = '-';
constexpr std::size_t kRuleLength = 66;

// The type matters only for a letter that was sent; a received one has the same heading whatever
// its type.
std::string headingOf(const Address& address, int type, bool received)
{
    if (received)
        return "Письмо от "_dos + address.login;
    return (isOfficial(type) ? "Официальное письмо для "_dos : "Письмо для "_dos) + address.login;
}

// Without an address book the summary is empty, so the quick view shows bare headings and still
// goes on to the updates.
std::vector<std::string> summaryOf(const LetterHeader& header)
{
    const auto book = readAddressBook();
    if (!book)
        return {};

    std::vector<std::string> lines{
        formatText("~4 %s ~F %s", addressCaption(header.isFromBank()), namesOf(correspondentsOf(header, *book))),
        "~4 Комментарий ~F: "_dos + header.comment};
    if (!header.attachments.empty())
        lines.insert(lines.end(), {"", "~4 Присоединенные файлы ~F:"_dos});
    for (const Enclosure& file : header.attachments)
        lines.push_back("~2      " + file.name);
    return lines;
}

/// Judges the conditions of a filter for one address line.
class AddressTest {
public:
    // Only a reference is kept, so the letter's header must outlive the test.
    explicit AddressTest(const Address& address) : address_(address) {}

    // Turns a condition into an ordering and asks whether its code accepts that ordering. Contains
    // is answered first and leaves the remembered orderings alone. For a recipient, "out" compares
    // false with false, which is equal, so Flag passes; "in" compares true with false, which is
    // greater, so Flag fails and NotEqual passes.
    bool operator()(const LogAtom& condition)
    {
        if (condition.code == LogCode::Contains)
            return core::getStripStr(address_.login).find(core::getStripStr(condition.value)) != std::string::npos;

        const std::strong_ordering order = compare(condition);
        const auto isAnyOf = [&](std::initializer_list<LogCode> codes) {
            return std::ranges::count(codes, condition.code) != 0;
        };
        if (order == 0)
            return isAnyOf({LogCode::Equal, LogCode::GreaterOrEqual, LogCode::LessOrEqual, LogCode::Flag});
        return order > 0 ? isAnyOf({LogCode::NotEqual, LogCode::GreaterOrEqual, LogCode::Greater})
                         : isAnyOf({LogCode::NotEqual, LogCode::LessOrEqual, LogCode::Less});
    }

private:
    /// A field that letters lack repeats the previous comparison of its bracket.
    std::strong_ordering compare(const LogAtom& condition)
    {
        // Orderings of deeper levels are dropped when a shallower condition comes, so a later
        // bracket does not inherit them: a condition at level 1 erases level 2 and beyond. The
        // first comparison of a level starts as equal, which is what a field unknown to letters
        // then yields.
        latest_.erase(latest_.upper_bound(condition.level), latest_.end());
        std::strong_ordering& order = latest_.try_emplace(condition.level, std::strong_ordering::equal).first->second;
        if (condition.field == kReceivedField)
            order = address_.isRecipient <=> false;
        else if (condition.field == kSentField)
            order = !address_.isRecipient <=> false;
        else if (condition.field == kAddressField)
            order = address_.login <=> condition.value;
        return order;
    }

    const Address& address_;
    std::map<int, std::strong_ordering> latest_;
};

/// When the letter last passed through a session; empty if it never did. Nothing without the journal.
std::optional<std::string> receiptOf(std::string_view path)
{
    // Nothing and an empty string mean different things to _PRINT_DOC: the first stops the
    // printing, the second prints the body without a receipt.
    const auto journal = account::Journal::open();
    if (!journal)
        return std::nullopt;

    account::ProtTable& table = journal->table();
    // The walk goes from the last record backwards, so the first match is the latest one. Records
    // without a file name are skipped, because an empty string is found in any path.
    for (bool found = table.getLast(); found; found = table.getPrev()) {
        const account::JournalRecord record = table.record();
        if (!record.file.empty() && path.find(record.file) != path.npos) {
            return formatText("Письмо принято %s в %s\n%s\n"_dos, record.date._dtos(), record.time._ttos(),
                              std::string(kRuleLength, '-'));
        }
    }
    return std::string();
}

}  // namespace

EXPORTED bool _QUICK_VIEW(core::DTable& row, std::string_view path, bool received, int, const AddLine& addLine)
{
    return platform::guardExport(false, [&] {
        const auto letter = LetterBox::open(path);
        if (!letter) {
            addLine(formatText("~K Файл не найден '%s'"_dos, path));
            return false;
        }

        const LetterHeader& header = letter->header();
        // Built once, since the summary covers all correspondents and is the same under each
        // heading.
        const std::vector<std::string> summary = summaryOf(header);
        for (const Address& address : header.addresses) {
            addLine(headingOf(address, account::QueueRow(row).type(), received));
            std::ranges::for_each(summary, addLine);
        }

        // The pane follows the cursor, so its complaints are lines and not message boxes.
        if (!header.isComplete)
            addLine("~4 Ошибка в тексте запроса"_dos);
        // Showing a letter also installs its updates, so moving the cursor onto a row can change
        // files. The letter is marked when that succeeds, and showing it again does not install
        // twice.
        if (const std::string complaint = complaintAbout(installUpdates(row, std::string(path), *letter));
            !complaint.empty())
            addLine("~4 " + complaint);
        return true;
    });
}
CHECK_EXPORT(contracts::kQuickView, _QUICK_VIEW);

EXPORTED bool _GET_FILTER_PARAMS(contracts::FilterParams& params, std::string_view, int& mode)
{
    return platform::guardExport(false, [&] {
        params.push_back({"Исходящие письма"_win, kSentField, kFlagKind});
        params.push_back({"Входящие письма"_win, kReceivedField, kFlagKind});
        params.push_back({"Адресат"_win, kAddressField, LogAtom::kText});
        mode = wxf::kAnyCondition;
        return true;
    });
}
CHECK_EXPORT(contracts::kGetFilterParams, _GET_FILTER_PARAMS);

EXPORTED void _DEL_FILTER_PARAMS(contracts::FilterParams& params)
{
    platform::guardExport([&] { params.clear(); });
}
CHECK_EXPORT(contracts::kDelFilterParams, _DEL_FILTER_PARAMS);

EXPORTED bool _CHECK_FILTER_DOC(core::LogFilter& filter, core::DTable&, std::string_view path, bool, core::DTable*)
{
    // A letter that cannot be opened passes the filter, and so does one whose check throws, so a
    // damaged document is not hidden from the list.
    return platform::guardExport(true, [&] {
        const auto letter = LetterBox::open(path);
        return !letter || std::ranges::any_of(letter->header().addresses, [&](const Address& address) {
            // Every address gets a fresh AddressTest, so orderings remembered for one do not leak
            // into the next. A letter without addresses passes no filter.
            return filter.check(AddressTest(address));
        });
    });
}
CHECK_EXPORT(contracts::kCheckFilterDoc, _CHECK_FILTER_DOC);

EXPORTED bool _PRINT_DOC(core::DTable&, std::string_view path, std::string_view outputPath, bool,
                         const contracts::AddFile& addFile, const contracts::IsCancelled&)
{
    return platform::guardExport(false, [&] {
        // The lists mark a letter read when this says that it was printed.
        const auto letter = LetterBox::open(path);
        if (!letter)
            return false;

        // The receipt is sought before the output is written, so a journal that cannot be opened
        // leaves no file behind.
        const auto receipt = receiptOf(path);
        if (!receipt) {
            wxf::wxfWinErrorMessage("Ошибка открытия файла протокола"_win);
            return false;
        }
        const auto body = letter->extractBody();
        // An unreadable body and a failed write share one message, and in both cases addFile is
        // not reached.
        if (!body || !platform::writeFile(outputPath, *receipt + *body)) {
            wxf::errMsg(wxf::ErrorText::ReadRequest);
            return false;
        }
        addFile(outputPath);
        return true;
    });
}
CHECK_EXPORT(contracts::kPrintDoc, _PRINT_DOC);

}  // namespace letterdesk
