#include "modules/tunedesk/update/update_command.h"

#include "modules/tunedesk/common/help_topics.h"
#include "modules/tunedesk/common/settings.h"
#include "modules/tunedesk/common/settings_dialog.h"
#include "modules/tunedesk/update/update_runner.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>

namespace tunedesk {
namespace {

constexpr int kPictureSize = 48;
constexpr int kTextWidth = 360;
constexpr int kBottomGap = 80;

class TUpdateForm : public QDialog {
public:
    explicit TUpdateForm(std::string_view title) : QDialog(ui::dialogParent())
    {
        setWindowTitle(ui::toQString(title));
        ui::setHelpTopic(*this, help::kUpdate);
        auto* picture = new QLabel;
        picture->setPixmap(ui::icon("refresh").pixmap(kPictureSize));
        script_->setTextFormat(Qt::PlainText);
        script_->setWordWrap(true);
        script_->setMinimumWidth(kTextWidth);

        QBoxLayout* layout = row({picture});
        layout->addLayout(column({new QLabel("Выполняется скрипт:"), script_}), 1);
        setLayout(layout);
    }

    void showScript(std::string_view title)
    {
        script_->setText(ui::toQString(title));
        adjustSize();
        const QRect desktop = screen()->availableGeometry();
        move(desktop.center().x() - width() / 2, desktop.bottom() - height() - kBottomGap);
        show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        repaint();
    }

    /// The user cannot close it.
    void reject() override {}

private:
    QLabel* script_ = new QLabel;
};

}  // namespace

void update(std::string_view title, Report report)
{
    const SettingsLock lock;
    if (!lock.maySave())
        return;

    TUpdateForm progress(title);
    const UpdateResult result = runUpdates([&](std::string_view script) { progress.showScript(script); });
    if (report == Report::ErrorsOnly)
        return;
    if (result == UpdateResult::Done)
        wxf::wxfShowMessage("Обновление завершено"_dos);
    else if (result == UpdateResult::NoScripts)
        wxf::wxfShowMessage("Информация по обновлению отсутствует"_dos);
    else if (result == UpdateResult::RunningElsewhere)
        wxf::wxfErrorMessage("Извините, но в данный момент обновление делает другой пользователь"_dos);
}

}  // namespace tunedesk
