/*
 * Shows those rows of the outgoing queue that are at the bank, except read receipts. The class
 * supplies a description, the columns and a row test, while opening, filtering and commands stay
 * with its base classes.
 */
#include "modules/queuedesk/screens/columns.h"
#include "modules/queuedesk/screens/filtered_screen.h"
#include "modules/queuedesk/screens/screens.h"
#include "modules/queuedesk/texts.h"

namespace queuedesk {
namespace {

using account::QueueRow;
using contracts::Transfer;

constexpr int kReadReceiptType = 9;
constexpr int kIdWidth = 9;

/// What went to the bank stays on record, so the preparation screen and its filters only ever get copies.
Transfer dropOn(std::string_view target)
{
    return screenOfEntry(target) == contracts::kPreparationEntry ? Transfer::Copy : Transfer::Move;
}

ScreenDescription describeScreen()
{
    using namespace button;
    // Fields left out keep their defaults: View opens a document, and deleting needs DeleteOthers
    // too. With accepts empty, the entries get no query or call, so they take no documents from
    // other screens.
    return {.name = "SENDED",
            .caption = localised("SENDED", "Переданные в банк"_win),
            .picture = "outbox",
            .helpContext = 600,
            .base = account::QueueBase::Outgoing,
            .buttons = {kToArchive, kView, kCopy, kAnswer, kDelete, kFilter, kExport, kPrint, kExit},
            .dropOn = dropOn};
}

class SentScreen final : public FilteredScreen {
public:
    explicit SentScreen(contracts::RegistrationTable& shell)
        : FilteredScreen(shell, describeScreen(),
                         {.fileName = "sendflt.dbf", .addItemKey = "ADD_FILTER", .withStatus = true})
    {}

private:
    void addColumns() override
    {
        // The picture ignores the row, since the row test has already let through just what was
        // sent.
        Columns(control(), [](const QueueRow&) { return RowPicture::Sent; })
            .bankId(kIdWidth)
            .status()
            .fileTime()
            .comment();
    }

    [[nodiscard]] RowTest rowsOf(const Entry&) const override
    {
        return [](const QueueRow& row) { return row.type() != kReadReceiptType && account::isAtBank(row.status()); };
    }
};

}  // namespace

bool installSentScreen(contracts::RegistrationTable& shell)
{
    // install() calls shared_from_this(), so the screen must be made by make_shared. On success
    // the registered entries keep it alive after this temporary pointer is gone.
    return std::make_shared<SentScreen>(shell)->install();
}

}  // namespace queuedesk
