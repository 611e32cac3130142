#pragma once

#include "account/rights.h"
#include "contracts/document_lists.h"
#include "modules/queuedesk/named_list.h"
#include "modules/queuedesk/screens/buttons.h"

#include <memory>

namespace queuedesk {

/// What tells one queue screen from another before any of them acts.
struct ScreenDescription {
    std::string name;
    WinText caption;
    std::string picture;
    int helpContext = 0;
    account::QueueBase base{};
    contracts::Origin side = contracts::Origin::Outgoing;
    std::vector<Button> buttons;
    contracts::Command openCommand = contracts::Command::View;  ///< of Enter and of a double click
    account::Right deleteRight = account::Right::DeleteOthers;  ///< needed beside the general one

    /// The screens whose documents may be handed to this one.
    std::vector<contracts::Origin> accepts;

    /// What dropping documents on the named entry does. When empty, they cannot be dragged.
    std::function<contracts::Transfer(std::string_view target)> dropOn;
};

/// An entry of the tree, with its children and its toolbar, over one list of documents. The entries keep it alive.
class QueueScreen : public std::enable_shared_from_this<QueueScreen> {
public:
    virtual ~QueueScreen() = default;
    QueueScreen(const QueueScreen&) = delete;
    QueueScreen& operator=(const QueueScreen&) = delete;

    /// False, with nothing added to the tree, when the list cannot be made.
    bool install();

    /// Reads the page again, if the screen is the one shown.
    void refresh();

protected:
    using Entry = contracts::ModuleEntry;

    QueueScreen(contracts::RegistrationTable& shell, ScreenDescription description);

    [[nodiscard]] contracts::RegistrationTable& shell() const { return shell_; }
    [[nodiscard]] const ScreenDescription& description() const { return description_; }
    [[nodiscard]] contracts::StdEntryTable& lists() const { return *lists_; }
    [[nodiscard]] contracts::std_control& control() const { return *control_; }
    [[nodiscard]] contracts::DocumentList& list() const { return control_->list(); }
    [[nodiscard]] core::DTable& table() const { return control_->table(); }

    [[nodiscard]] bool isMain(const Entry& entry) const { return entry.name == description_.name; }

    /// Whether there is a row to act on, with the table standing on it.
    [[nodiscard]] bool hasFocusedRow() const;

    /// A child that acts as the main entry does, for the caller to adjust and register.
    [[nodiscard]] Entry childEntry(std::string name, WinText caption);
    [[nodiscard]] Entry childEntry(const NamedRow& row);

    virtual void addColumns() = 0;
    virtual void addChildren() = 0;
    [[nodiscard]] virtual contracts::PopupMenu contextMenu(const Entry& entry) const = 0;

    /// Opens the table and sets its row filter for the entry. False leaves the list empty.
    virtual bool openTable(const Entry& entry) = 0;

    /// False passes the command on to the list.
    virtual bool runCommand(const Entry& entry, const contracts::ModuleEvent& event) = 0;

    /// The list is still drawn, so that whatever this asks or tells is shown over the screen that is being left.
    virtual void beforeLeave(const Entry& /*entry*/, const Entry* /*next*/) {}

    /// The list is hidden by now, and its table is closed afterwards.
    virtual void onLeave(const Entry& /*entry*/, const Entry* /*next*/) {}

    /// The current document has been shown or printed.
    virtual void onPresented() {}

    virtual void onExitRequest() {}
    virtual void onDestroy() {}

private:
    [[nodiscard]] contracts::ListDescription describeList();
    [[nodiscard]] Entry describeEntry(std::string name, WinText caption);
    void addButtons();

    void activate(const Entry& entry);
    void deactivate(const Entry& entry, const Entry* next);
    void handle(const Entry& entry, contracts::ModuleEvent& event);
    void drop();

    contracts::RegistrationTable& shell_;
    ScreenDescription description_;
    contracts::StdEntryTable* lists_ = nullptr;
    contracts::std_control* control_ = nullptr;
    bool showing_ = false;
};

}  // namespace queuedesk
