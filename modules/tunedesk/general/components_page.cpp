/*
 * Shows the components in two lists, installed and not, and moves them between the two by button
 * or double click. A move changes Components at once, but in memory; the owner of that object
 * decides when it is saved.
 */
#include "modules/tunedesk/general/components_page.h"

#include "modules/tunedesk/common/settings_dialog.h"
#include "modules/tunedesk/general/components.h"
#include "platform/ui/text.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace tunedesk {
namespace {

// Holds the component's index in Components::all(). The row cannot serve, as the components are
// split over two lists and change places.
constexpr int kIndexRole = Qt::UserRole;

class ComponentsPage : public QWidget {
public:
    explicit ComponentsPage(Components& components) : components_(components)
    {
        for (int index = 0; const Component& component : components.all()) {
            auto* item = new QListWidgetItem(ui::toQString(component.name));
            item->setData(kIndexRole, index++);
            (components.isInstalled(component) ? installed_ : others_)->addItem(item);
        }

        // One action serves both the double click and the button, so the two cannot drift apart.
        const auto install = [this] { moveSelected(*others_, *installed_, &Components::install); };
        const auto uninstall = [this] { moveSelected(*installed_, *others_, &Components::uninstall); };
        connect(others_, &QListWidget::itemDoubleClicked, this, install);
        connect(installed_, &QListWidget::itemDoubleClicked, this, uninstall);
        installed_->setObjectName("selList");
        others_->setObjectName("otherList");

        auto* layout = new QHBoxLayout(this);
        layout->addLayout(column({new QLabel("Установленные компоненты"), installed_}));
        layout->addLayout(column({nullptr, makeIconButton("previous", "Установить компонент", install),
                                  makeIconButton("next", "Удалить компонент", uninstall), nullptr}));
        layout->addLayout(column({new QLabel("Неустановленные компоненты"), others_}));
    }

private:
    // The change is a pointer to a member function, so installing and uninstalling share this code
    // with the lists swapped. Nothing selected means nothing happens.
    void moveSelected(QListWidget& from, QListWidget& to, void (Components::*change)(const Component&))
    {
        QListWidgetItem* item = from.selectedItems().value(0);
        if (!item)
            return;
        (components_.*change)(components_.all()[item->data(kIndexRole).toInt()]);
        // takeItem() releases the item without deleting it, and the other list takes ownership.
        // The stored index travels with it.
        to.addItem(from.takeItem(from.row(item)));
    }

    // Must outlive the page, which keeps no copy.
    Components& components_;
    QListWidget* installed_ = new QListWidget;
    QListWidget* others_ = new QListWidget;
};

}  // namespace

QWidget* makeComponentsPage(Components& components)
{
    return new ComponentsPage(components);
}

}  // namespace tunedesk
