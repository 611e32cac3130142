#pragma once

#include "formplayer/file/component.h"

#include <QAction>
#include <QPointer>

class QMenuBar;

namespace formdesk {

/// Ties a menu entry to the form file that it opens. A property editor sees it as three named texts.
class TControlMenuItem {
public:
    static constexpr int kPropertyCount = 3;

    [[nodiscard]] static QString propertyName(int index);
    [[nodiscard]] QString property(const QString& name) const;
    void setProperty(const QString& name, const QString& value);

    /// From now on the entry's name and caption are the item's.
    void bind(QAction* entry) { entry_ = entry; }

private:
    QString name_;
    QString formName_;
    QString caption_;
    QPointer<QAction> entry_;
};

using TMenuCollection = std::vector<TControlMenuItem>;

/// Called with the chosen entry and its design.
using MenuHandler = std::function<void(QAction& entry, const Component& item)>;

/// The menu that the form's Menu property names, or null.
[[nodiscard]] QMenuBar* buildMenuBar(const Component& form, const MenuHandler& onClick);

}  // namespace formdesk
