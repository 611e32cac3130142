/*
 * Shows the dial-up settings in a modal dialog and writes them back only if the user accepts. The
 * constructor lays out the widgets and then fills them from the stored section; after acceptance,
 * store puts their state into the section as it is then on the disk. Settings that this dialog
 * does not show, such as those for redialling, are left as they are.
 */
#include "comm/tcp/dial_up/settings_dialog.h"

#include "platform/dialup/dial_up.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tcplink {
namespace {

constexpr int kListColumns = 50;

class SettingsDialog : public QDialog {
public:
    explicit SettingsDialog(DialKeys keys) : QDialog(ui::dialogParent()), keys_(keys)
    {
        setWindowTitle("Настройки удаленного доступа");
        auto* buttons = new QDialogButtonBox;
        QPushButton* save = buttons->addButton("Сохранить", QDialogButtonBox::AcceptRole);
        save->setIcon(ui::icon("save"));
        save->setDefault(true);
        buttons->addButton("Отмена", QDialogButtonBox::RejectRole)->setIcon(ui::icon("close"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(use_);
        layout->addWidget(makePanel());
        layout->addWidget(buttons);
        // Comes after makePanel, whose connection must exist by the time the use box is ticked.
        load(readDialSettings());
    }

    void store(core::SimpleRecord& settings) const
    {
        settings.add(keys_.use, use_->isChecked());
        settings.add(keys_.disconnect, disconnect_->isChecked());
        // Goes through the entries listed now, so the key of one that has left the phonebook is
        // not touched. Unticked entries are written as well, since an earlier tick would otherwise
        // remain in the file.
        for (int row = 0; row < entries_->count(); ++row) {
            const QListWidgetItem& entry = *entries_->item(row);
            settings.add(entryKey(entry.text().toStdString()), entry.checkState() == Qt::Checked);
        }
    }

private:
    QWidget* makePanel()
    {
        auto* panel = new QWidget;
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins({});
        layout->addWidget(new QLabel("Зарегистрированные соединения :"));
        entries_->setMinimumWidth(fontMetrics().averageCharWidth() * kListColumns);
        layout->addWidget(entries_);
        layout->addWidget(disconnect_);
        // A new check box is unticked and toggled is sent only on a change. Loading "not used"
        // therefore sends nothing, and the panel must already be disabled; loading "used" enables
        // it.
        panel->setEnabled(false);
        connect(use_, &QCheckBox::toggled, panel, &QWidget::setEnabled);
        return panel;
    }

    void load(const core::SimpleRecord& settings)
    {
        use_->setChecked(settings.asInt(keys_.use));
        disconnect_->setChecked(settings.asInt(keys_.disconnect));
        for (const std::string& name : dialup::listEntries()) {
            // Passing the list to the constructor appends the item to it and makes the list its
            // owner.
            auto* entry = new QListWidgetItem(QString::fromStdString(name), entries_);
            // Set for unticked entries too, because an item without a check state shows no box at
            // all.
            entry->setCheckState(settings.asInt(entryKey(name)) ? Qt::Checked : Qt::Unchecked);
        }
    }

    DialKeys keys_;
    // These widgets are made without a parent; the layouts hand them to the dialog or the panel,
    // which deletes them.
    QCheckBox* use_ = new QCheckBox("Использовать удаленный доступ");
    QListWidget* entries_ = new QListWidget;
    QCheckBox* disconnect_ = new QCheckBox("Выключать соединение после сеанса");
};

}  // namespace

void editDialSettings(DialKeys keys)
{
    SettingsDialog dialog(keys);
    // The dialog is hidden by now, so a failed save is reported over its parent.
    if (dialog.exec() == QDialog::Accepted)
        changeDialSettings(dialog.parentWidget(), [&](core::SimpleRecord& settings) { dialog.store(settings); });
}

}  // namespace tcplink
