/*
 * Shows a small bar window while a job runs and tells the job when the user wants to stop it. A
 * press on Cancel sets a flag and nothing more; UpdateBar() lets events through, reads the flag
 * and runs the handler. So the handler runs inside the job's own call, and a press waits until the
 * job reports its position again.
 */
#include "documents/printing/engine/progress_window.h"

#include "platform/ui/dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace docdesk {
namespace {

constexpr int kMillisecondsBetweenUpdates = 40;
constexpr int kBarWidth = 320;

}  // namespace

TPrintBarForm::TPrintBarForm(int maximum, std::function<void()> onCancel)
    : QFrame(ui::dialogParent(), Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      caption_(new QLabel("Печать документа...Подождите")), bar_(new QProgressBar), onCancel_(std::move(onCancel))
{
    setWindowModality(Qt::ApplicationModal);
    setFrameShape(QFrame::StyledPanel);
    bar_->setMinimumWidth(kBarWidth);
    bar_->setMaximum(maximum);
    bar_->setValue(0);

    auto* layout = new QVBoxLayout(this);
    caption_->setObjectName("PrintCaption");
    layout->addWidget(caption_);
    layout->addWidget(bar_);
    if (onCancel_) {
        auto* cancel = new QPushButton("Отмена");
        connect(cancel, &QPushButton::clicked, this, [this] { cancelPressed_ = true; });
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
    }
    show();
}

void TPrintBarForm::SetDisplayText(const QString& text)
{
    caption_->setText(text);
    QCoreApplication::processEvents();
}

void TPrintBarForm::SetMaximum(int maximum)
{
    bar_->setMaximum(maximum);
}

void TPrintBarForm::UpdateBar(int position)
{
    // The first call finds no running timer and updates at once. Later calls within 40 ms of an
    // update leave both the bar and the events alone.
    if (!sinceUpdate_.isValid() || sinceUpdate_.hasExpired(kMillisecondsBetweenUpdates)) {
        bar_->setValue(position);
        QCoreApplication::processEvents();
        sinceUpdate_.start();
    }
    // The flag is cleared before the handler runs, so one press gives one call.
    if (std::exchange(cancelPressed_, false)) {
        const auto handler = onCancel_;  // outlives the window
        handler();
    }
}

void TPrintBarForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

}  // namespace docdesk
