#include "formplayer/form_menu.h"

#include "formplayer/controls/appearance.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/text.h"

#include <QMenuBar>

namespace formdesk {
namespace {

void addEntries(QWidget& menu, const Component& design, const MenuHandler& onClick)
{
    for (const Component& item : design.children) {
        const QString caption = ui::toQString(item["Caption"].text());
        QMenu* submenu = item.children.empty() ? nullptr : new QMenu(caption, &menu);
        QAction* entry = submenu ? submenu->menuAction() : new QAction(caption, &menu);
        entry->setSeparator(caption == "-");
        entry->setVisible(!isSwitchedOff(item, "Visible"));
        entry->setEnabled(!isSwitchedOff(item, "Enabled"));
        entry->setCheckable(item["Checked"].flag());
        entry->setChecked(item["Checked"].flag());
        entry->setShortcut(ui::toKeySequence(static_cast<ui::HotKey>(item["ShortCut"].number())));
        menu.addAction(entry);
        if (submenu)
            addEntries(*submenu, item, onClick);
        else
            QObject::connect(entry, &QAction::triggered, [=, &item] { onClick(*entry, item); });
    }
}

}  // namespace

QString TControlMenuItem::propertyName(int index)
{
    return QStringList{"Name", "FormName", "Caption"}.value(index, "????");
}

QString TControlMenuItem::property(const QString& name) const
{
    if (name == "Name")
        return entry_ ? entry_->objectName() : name_;
    if (name == "Caption")
        return entry_ ? entry_->text() : caption_;
    return name == "FormName" ? formName_ : "???";
}

void TControlMenuItem::setProperty(const QString& name, const QString& value)
{
    if (name == "FormName") {
        formName_ = value;
    } else if (name == "Name") {
        name_ = value;
        if (entry_)
            entry_->setObjectName(value);
    } else if (name == "Caption") {
        caption_ = value;
        if (entry_)
            entry_->setText(value);
    }
}

QMenuBar* buildMenuBar(const Component& form, const MenuHandler& onClick)
{
    for (const Component& design : form.children) {
        if (design.className == "TMainMenu" && design.name == form["Menu"].identifier()) {
            auto* bar = new QMenuBar;
            addEntries(*bar, design, onClick);
            return bar;
        }
    }
    return nullptr;
}

}  // namespace formdesk
