#include "enrol/wizard/page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace enrolwizard {
namespace {

const QString kStatusIndent = "   ";

}  // namespace

TfrParent::TfrParent(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    body_ = new QVBoxLayout;
    layout->addLayout(body_, 1);
    status_ = new QLabel(this);
    status_->setObjectName("Panel1");
    status_->setStyleSheet("QLabel { color: #c00000; font-weight: bold; }");
    status_->setWordWrap(true);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setMinimumHeight(status_->fontMetrics().height() + 8);
    layout->addWidget(status_);
}

QString TfrParent::status() const
{
    return status_->text().mid(kStatusIndent.size());
}

void TfrParent::setStatus(const QString& text)
{
    status_->setText(text.isEmpty() ? QString() : kStatusIndent + text);
}

}  // namespace enrolwizard
