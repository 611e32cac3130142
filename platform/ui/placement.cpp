/*
 * Restores a window's stored geometry and leaves a filter on the window that saves it again on
 * hiding. Values go through a short-lived QSettings object under "group/key".
 */
#include "platform/ui/placement.h"

#include "platform/ui/application.h"

#include <QEvent>
#include <QSettings>
#include <QWidget>

namespace ui {
namespace {

const QString kGeometryKey = "Geometry";

QSettings placementFile()
{
    // Each call opens the file anew; the temporary's destructor writes a change out.
    return QSettings(configFolder() + "/placement.ini", QSettings::IniFormat);
}

class PlacementKeeper : public QObject {
public:
    PlacementKeeper(QWidget& window, QString group) : QObject(&window), group_(std::move(group))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* window, QEvent* event) override
    {
        // Spontaneous hides come from the window system, for example on minimising, and are not
        // stored.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            storeValue(group_, kGeometryKey, static_cast<QWidget*>(window)->saveGeometry());
        return false;
    }

private:
    QString group_;
};

}  // namespace

void rememberPlacement(QWidget& window, const QString& group, Placement what)
{
    // Must be read before restoreGeometry() changes the size. A window never given a size reports
    // a mere default, so its size hint is used instead.
    const QSize ownSize = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    if (window.restoreGeometry(storedValue(group, kGeometryKey).toByteArray()) && what == Placement::Position)
        window.resize(ownSize);
    new PlacementKeeper(window, group);
}

QVariant storedValue(const QString& group, const QString& key, const QVariant& otherwise)
{
    return placementFile().value(group + '/' + key, otherwise);
}

void storeValue(const QString& group, const QString& key, const QVariant& value)
{
    placementFile().setValue(group + '/' + key, value);
}

}  // namespace ui
