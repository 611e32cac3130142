#include "account/document_types.h"
#include "account/query_table.h"
#include "kernel/data/taskfile/simple_section.h"
#include "kernel/data/values/characters.h"
#include "modules/queuedesk/coding/crypto_calls.h"
#include "modules/queuedesk/screens/columns.h"
#include "modules/queuedesk/screens/filtered_screen.h"
#include "modules/queuedesk/screens/screens.h"
#include "modules/queuedesk/table_errors.h"
#include "modules/queuedesk/texts.h"
#include "view/rights_check.h"

namespace queuedesk {
namespace {

using account::QueueRow;
using account::QueueStatus;
using contracts::Command;
using contracts::Origin;

constexpr QueueStatus kHeldStatus{16};

/// Heads the comment of a document that goes to the managing organisation for acceptance.
constexpr std::string_view kAcceptanceMark = "-> ";

ScreenDescription describeScreen()
{
    using namespace button;
    std::vector buttons{kCreate, kEdit, kSign, kDelete, kFilter, kExport, kPrint, kExit};
    if (account::settingNumber("PIF", "Mode") == 1)
        buttons.insert(buttons.end() - 1, kAccept);

    return {.name = contracts::kPreparationEntry,
            .caption = localised("TITLE", "Подготовка документов"_win),
            .picture = "edit",
            .helpContext = 300,
            .base = account::QueueBase::Outgoing,
            .buttons = std::move(buttons),
            .openCommand = Command::Edit,
            .deleteRight = account::Right::DeletePrepared,
            .accepts = {Origin::Outgoing, Origin::Session, Origin::Import}};
}

RowPicture pictureOf(const QueueRow& row)
{
    const bool needsTwo = account::getStatusByType(row.type()) == QueueStatus::NeedsBothSignatures;
    switch (row.status()) {
    case QueueStatus::NeedsSecondSignature:
        return needsTwo ? RowPicture::SignedAwaitsSecond : RowPicture::AwaitsSecond;
    case QueueStatus::NeedsFirstSignature:
        return needsTwo ? RowPicture::SignedAwaitsFirst : RowPicture::AwaitsFirst;
    case QueueStatus::NeedsBothSignatures:
        return RowPicture::AwaitsBoth;
    default:
        return row.status() == kHeldStatus ? RowPicture::Held : RowPicture::Prepared;
    }
}

contracts::MenuItem menuItemOf(const core::SimpleRecord& record, int tag)
{
    return {DOS2WIN(record.asString("NAME")), tag, record.asInt("Disabled") == 0};
}

/// A record without a type is a group, of the types that have its MENU.
contracts::PopupMenu documentTypeMenu()
{
    contracts::PopupMenu menu;
    const core::SimpleSection* registry = account::getInfo();
    if (!registry)
        return menu;

    for (const core::SimpleRecord& group : *registry) {
        if (group.asInt("TYPE") != 0)
            continue;
        menu.push_back(menuItemOf(group, account::kNoType));
        for (const core::SimpleRecord& type : *registry) {
            if (type.asInt("TYPE") != 0 && type.asInt("MENU") == group.asInt("MENU"))
                menu.back().items.push_back(menuItemOf(type, type.asInt("TYPE")));
        }
    }
    return menu;
}

bool retype(const QueueRow& row, int type, std::string_view comment)
{
    row.setType(type);
    row.setComment(comment);
    return orShowError(row.table().updateRecord(), row.table());
}

/// Turns the document towards the managing organisation, or back from it.
void toggleAcceptance(const QueueRow& row)
{
    std::string comment = row.comment();
    if (const int acceptanceType = account::getPIFbyType(row.type()); acceptanceType > 0)
        retype(row, acceptanceType, comment.insert(0, kAcceptanceMark));
    else if (const int formerType = account::getPIFFlag(row.type()); formerType > 0)
        retype(row, formerType, comment.erase(0, kAcceptanceMark.size()));
}

class PreparationScreen final : public FilteredScreen {
public:
    explicit PreparationScreen(contracts::RegistrationTable& shell)
        : FilteredScreen(shell, describeScreen(), {.fileName = "mainflt.dbf"})
    {}

private:
    void addColumns() override { Columns(control(), pictureOf).fileTime().comment(); }

    [[nodiscard]] RowTest rowsOf(const Entry&) const override
    {
        return [](const QueueRow& row) { return account::isInPreparation(row.status()); };
    }

    bool runCommand(const Entry& entry, const contracts::ModuleEvent& event) override
    {
        if (event.code == Command::Create)
            create(event.text);
        else if (event.code == Command::Sign)
            sign(event.text);
        else if (event.code == Command::Accept)
            accept();
        else
            return FilteredScreen::runCommand(entry, event);
        return true;
    }

    void create(std::string_view typeText)
    {
        if (!wxf::checkRights(wxf::Right::Create, wxf::Refusal::Show))
            return;
        const int type = typeText.empty() ? shell()._RunPopupMenu(documentTypeMenu(), shell().popupPoint()).value_or(0)
                                          : core::leadingNumber(typeText);
        if (type > 0)
            list().showDialog(type);
    }

    void sign(std::string_view keyIdent)
    {
        if (!hasFocusedRow())
            return;
        signSelected(list(), keyIdent);
        list().curTable(contracts::Anchor::Focused);
    }

    void accept()
    {
        if (!hasFocusedRow())
            return;
        for (bool found = list().getFirstSelected(); found; found = list().getNextSelected())
            toggleAcceptance(QueueRow(table()));
        if (!table().getNextFilter())
            table().getPrevFilter();
        list().curTable(contracts::Anchor::Focused);
    }
};

std::weak_ptr<QueueScreen>& installedScreen()
{
    static std::weak_ptr<QueueScreen> screen;
    return screen;
}

}  // namespace

bool installPreparationScreen(contracts::RegistrationTable& shell)
{
    const auto screen = std::make_shared<PreparationScreen>(shell);
    if (!screen->install())
        return false;
    installedScreen() = screen;
    loadCryptoModule();
    return true;
}

void refreshPreparationScreen()
{
    if (const auto screen = installedScreen().lock())
        screen->refresh();
}

bool changePreparedDocument(int type, std::string_view comment)
{
    account::QueryTable* queue = account::openBase(account::QueueBase::Outgoing);
    return queue && queue->getPos() != core::kNoPosition && account::isInPreparation(queue->row().status()) &&
           retype(queue->row(), type, comment);
}

}  // namespace queuedesk
