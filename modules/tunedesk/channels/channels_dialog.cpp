/*
 * Shows a modal dialog with one tab per transport module, where channels are copied from the
 * available list into the chosen one. ChannelSettings owns the working sections. The list widgets
 * hold references to them and change section and row together, so row N stays record N. Changing
 * the tab deletes the old ModulePanel and builds a new one over the sections of the module now
 * shown. Edits lie in the sections, not in the widgets, and are written when the dialog is saved.
 */
#include "modules/tunedesk/channels/channels_dialog.h"

#include "contracts/transport.h"
#include "modules/tunedesk/channels/channel_settings.h"
#include "modules/tunedesk/common/help_topics.h"
#include "modules/tunedesk/common/settings.h"
#include "modules/tunedesk/common/settings_dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace tunedesk {
namespace {

/// The names of a section's channels.
class ChannelList : public QListWidget {
public:
    // The rows are made in the order of the section. Sorting the widget would break the match
    // between row and record index, on which selection and deletion rely.
    ChannelList(const char* name, const QString& hint, core::SimpleSection& channels) : channels_(channels)
    {
        setObjectName(name);
        setToolTip(hint);
        for (const core::SimpleRecord& channel : channels)
            addItem(captionOf(channel));
    }

    /// Null when there is none.
    [[nodiscard]] core::SimpleRecord* selected() { return channels_.at(selectedRow()); }

    void append(const core::SimpleRecord& channel)
    {
        addItem(captionOf(channels_.add(channel)));
        // Selects the new row, so that an edit or deletion that follows applies to it.
        setCurrentRow(count() - 1);
    }

    // Needs a selected channel, since the result of selected() is dereferenced. edit() calls it
    // after it has found one.
    void renameSelected() { item(selectedRow())->setText(captionOf(*selected())); }

    void deleteSelected()
    {
        const int index = selectedRow();
        // The record goes first, and the row only if that worked, so the two stay aligned.
        // takeItem() hands the item over to the caller, hence the delete.
        if (channels_.goTo(index) && channels_.del())
            delete takeItem(index);
    }

private:
    static QString captionOf(const core::SimpleRecord& channel) { return ui::toQString(channel.asString("name")); }
    // Goes by the selection, because a list can have a current row that is not selected. With
    // nothing selected, value(0) is null and the row is -1.
    [[nodiscard]] int selectedRow() const { return row(selectedItems().value(0)); }

    core::SimpleSection& channels_;
};

class ModulePanel : public QWidget {
public:
    explicit ModulePanel(ModuleChannels& channels)
        : channels_(channels), chosen_(new ChannelList("sList", "Выбранные каналы", channels.chosen)),
          available_(new ChannelList("aList", "Доступные каналы", channels.available)),
          choose_(makeIconButton("previous", "Добавить в выбранные", [this] { choose(); })),
          drop_(makeIconButton("next", "Удалить из выбранных", [this] { deleteFrom(*chosen_); }))
    {
        // click() does nothing on a disabled button, so a double click obeys the same limits as
        // the button itself.
        connect(available_, &QListWidget::itemDoubleClicked, choose_, &QPushButton::click);
        connect(chosen_, &QListWidget::itemDoubleClicked, drop_, &QPushButton::click);
        QPushButton* moduleSettings = makeButton("Настройка модуля связи", [this] { channels_.info->dialog(); });
        // A module may come without a dialog function. The disabled button then keeps the lambda
        // above from calling a null pointer.
        moduleSettings->setEnabled(channels.info->dialog != nullptr);

        QBoxLayout* left = column({new QLabel("Выбранные каналы"), chosen_});
        left->addLayout(row({moduleSettings, nullptr}));
        QBoxLayout* right = column({new QLabel("Доступные каналы"), available_});
        right->addLayout(
            row({makeIconButton("add", "Добавить новый канал", [this] { create(); }),
                 makeIconButton("edit", "Редактировать канал", [this] { edit(); }),
                 makeIconButton("delete", "Удалить канал", [this] { deleteFrom(*available_); }), nullptr}));

        auto* layout = new QHBoxLayout(this);
        layout->addLayout(left);
        // The free space above and below keeps the two buttons in the middle of the height.
        layout->addLayout(column({nullptr, choose_, drop_, nullptr}));
        layout->addLayout(right);
        enableButtons();
    }

private:
    // The channel stays in the available list; choosing it adds its record to the other section.
    void choose()
    {
        if (const core::SimpleRecord* channel = available_->selected())
            chosen_->append(*channel);
        enableButtons();
    }

    void create()
    {
        // The form starts from an empty record, which joins the list only when editChannel()
        // reports success.
        if (core::SimpleRecord channel; channels_.editChannel(channel))
            available_->append(channel);
        enableButtons();
    }

    void edit()
    {
        if (core::SimpleRecord* channel = available_->selected(); channel && channels_.editChannel(*channel))
            available_->renameSelected();
    }

    void deleteFrom(ChannelList& list)
    {
        list.deleteSelected();
        enableButtons();
    }

    void enableButtons()
    {
        // Runs after each change in the number of records. The first button depends on the
        // module's limit, the second on whether a chosen channel exists, not on whether one is
        // selected. Pressed without a selection, they change nothing.
        choose_->setEnabled(channels_.mayChooseMore());
        drop_->setEnabled(!channels_.chosen.empty());
    }

    ModuleChannels& channels_;
    ChannelList* chosen_;
    ChannelList* available_;
    QPushButton* choose_;
    QPushButton* drop_;
};

QWidget* makeUnavailableNotice()
{
    auto* notice = new QLabel("Информация о модуле недоступна");
    notice->setAlignment(Qt::AlignCenter);
    return notice;
}

class TSeansDialog : public SettingsDialog {
public:
    TSeansDialog(std::string_view title, bool maySave) : SettingsDialog(title, maySave)
    {
        ui::setHelpTopic(*this, help::kChannels);
        for (const std::string& name : settings_.moduleNames()) {
            // The page starts empty. Its panel is made when the tab is shown, so opening the
            // dialog does not load the modules of the other tabs.
            auto* page = new QWidget;
            (new QVBoxLayout(page))->setContentsMargins({});
            tabs_->addTab(page, ui::toQString(name));
        }
        body().addWidget(tabs_);
        body().addWidget(default_);
        // Connected after the loop, because adding the first tab already emits currentChanged. The
        // first module is shown by the direct call below.
        connect(tabs_, &QTabWidget::currentChanged, this, [this] { showModule(); });
        // clicked comes from the user alone. The setChecked() in showModule() does not emit it, so
        // changing the tab cannot move the default.
        connect(default_, &QCheckBox::clicked, this, [this] { makeDefault(); });
        showModule();
    }

private:
    void showModule()
    {
        // Tab index and module index are the same number, as the tabs were added in the order of
        // moduleNames().
        current_ = settings_.channelsOf(tabs_->currentIndex());
        default_->setEnabled(current_ != nullptr);
        default_->setChecked(current_ && settings_.isDefault(*current_));

        QWidget* page = tabs_->currentWidget();
        if (!page)
            return;
        // One panel exists at a time. Deleting it also takes it out of the layout of the page it
        // was on; the first time it is null, which delete accepts.
        delete panel_;
        panel_ = current_ ? new ModulePanel(*current_) : makeUnavailableNotice();
        page->layout()->addWidget(panel_);
    }

    /// The mark can only be moved to another module, never taken off.
    void makeDefault()
    {
        // current_ is not null here: without a module the box is disabled and cannot be clicked.
        settings_.makeDefault(*current_);
        // A click on a ticked box has already cleared it, so the tick is put back.
        default_->setChecked(true);
    }

    bool save() override { return settings_.save(); }

    ChannelSettings settings_;
    ModuleChannels* current_ = nullptr;
    QWidget* panel_ = nullptr;
    QTabWidget* tabs_ = new QTabWidget;
    QCheckBox* default_ = new QCheckBox("Использовать по умолчанию");
};

}  // namespace

void editChannels(std::string_view title)
{
    // Taken before the dialog is built and held until exec() has returned, so it covers the
    // reading, the editing and the saving.
    const SettingsLock lock;
    TSeansDialog(title, lock.maySave()).exec();
}

}  // namespace tunedesk
