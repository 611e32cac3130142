#include "modules/queuedesk/coding/crypto_calls.h"
#include "modules/queuedesk/coding/key_choice.h"
#include "modules/queuedesk/processing/processing.h"
#include "modules/queuedesk/screens/columns.h"
#include "modules/queuedesk/screens/filtered_screen.h"
#include "modules/queuedesk/screens/screens.h"
#include "modules/queuedesk/table_errors.h"
#include "modules/queuedesk/texts.h"

#include <utility>

namespace queuedesk {
namespace {

using account::QueueRow;
using contracts::Command;

constexpr std::string_view kUnreadEntry = "DECODE_UN";
constexpr std::string_view kReadFlag = "2";
constexpr int kIdWidth = 10;

ScreenDescription describeScreen()
{
    using namespace button;
    return {.name = contracts::kAnswersEntry,
            .caption = localised("RESPONSE", "Ответы из банка"_win),
            .picture = "inbox",
            .helpContext = 700,
            .base = account::QueueBase::Incoming,
            .side = contracts::Origin::Incoming,
            .buttons = {kDecode, kView, kProcess, kOutgoing, kDelete, kFilter, kPrint, kExit}};
}

RowPicture pictureOf(const QueueRow& row)
{
    if (row.dest().empty())
        return RowPicture::Encrypted;
    return row.isUnread() ? RowPicture::Unread : RowPicture::Read;
}

class AnswersScreen final : public FilteredScreen {
public:
    explicit AnswersScreen(contracts::RegistrationTable& shell)
        : FilteredScreen(shell, describeScreen(), {.fileName = "decodflt.dbf"})
    {}

private:
    void addColumns() override { Columns(control(), pictureOf).bankId(kIdWidth).rowTime().comment(); }

    void addChildren() override
    {
        Entry unread = childEntry(std::string(kUnreadEntry), localised("UN_READ", "Непрочитанные"_win));
        unread.popup = nullptr;
        addSelection(std::move(unread));
        FilteredScreen::addChildren();
    }

    [[nodiscard]] RowTest rowsOf(const Entry& entry) const override
    {
        if (entry.name == kUnreadEntry)
            return [](const QueueRow& row) { return row.isUnread(); };
        return [](const QueueRow&) { return true; };
    }

    bool openTable(const Entry& entry) override
    {
        processedForExit_ = false;
        if (!FilteredScreen::openTable(entry))
            return false;
        if (!numberOfEntry(entry.name))
            decodeAutomatically();
        return true;
    }

    void beforeLeave(const Entry&, const Entry* next) override
    {
        decodeAutomatically();
        const bool staysOnScreen = next && (isMain(*next) || next->parent == description().name);
        if (staysOnScreen || account::settingNumber("Interface", "autoProcMenu") == 0)
            return;
        // Closing drops the list's filter: the processing looks at every row, not only at those on view.
        table().close();
        processAutomatically();
        processedForExit_ = next == nullptr;
    }

    void onExitRequest() override
    {
        if (!std::exchange(processedForExit_, false) && account::settingNumber("Interface", "autoProc") != 0)
            processAutomatically();
    }

    /// This also queues a receipt for the bank.
    void onPresented() override
    {
        if (!table().lockRecord())
            return;
        if (table().goToPos(table().getPos())) {
            if (account::makeReadFlag(table(), kReadFlag))
                orShowError(table().updateRecord(), table());
            else
                wxf::errMsg(wxf::ErrorText::WriteDisk);
        }
        table().unlockRecord();
    }

    bool runCommand(const Entry& entry, const contracts::ModuleEvent& event) override
    {
        switch (event.code) {
        case Command::Decode:
            if (hasFocusedRow())
                decodeUnlessDone(event.text);
            return true;
        case Command::View:
            return !prepareView(event.text);
        case Command::Process:
            if (hasFocusedRow())
                processSelected(list());
            return true;
        default:
            return FilteredScreen::runCommand(entry, event);
        }
    }

    bool prepareView(std::string_view keyIdent)
    {
        if (!hasFocusedRow())
            return false;
        if (decodeUnlessDone(keyIdent))
            return true;
        wxf::wxfErrorMessage(localised("NO_DECODE", "Документ не раскодирован"_dos));
        return false;
    }

    /// Decodes the selected documents unless the focused one is decoded. True when that one is, afterwards.
    bool decodeUnlessDone(std::string_view keyIdent)
    {
        const QueueRow row(table());
        if (!row.dest().empty())
            return true;

        const core::Position focused = table().getPos();
        decodeSelected(list(), keyIdent);
        const bool decoded = table().goToPos(focused) && !row.dest().empty();
        list().curTable(contracts::Anchor::Focused);
        return decoded;
    }

    void decodeAutomatically()
    {
        const auto key = keyMemory().remembered;
        if (key && account::settingNumber("AUTO_CODE", "AUTO_UNPACK") == 1 && table().resumeOpen())
            decodeAll(table(), *key);
    }

    /// The shell leaves the screen just before it asks about the exit. A second run would repeat every question.
    bool processedForExit_ = false;
};

}  // namespace

bool installAnswersScreen(contracts::RegistrationTable& shell)
{
    if (!std::make_shared<AnswersScreen>(shell)->install())
        return false;
    loadCryptoModule();
    return true;
}

}  // namespace queuedesk
