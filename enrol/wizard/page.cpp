/*
 * Lays out what the wizard pages share: a body that takes the spare height above a fixed-height
 * status label. The label's text is the only store of the status, so setStatus() and status() must
 * agree on the indent.
 */
#include "enrol/wizard/page.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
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
    // TfView looks this label up by its object name in order to hide it, so the two must change
    // together.
    status_->setObjectName("Panel1");
    status_->setStyleSheet("QLabel { color: #c00000; font-weight: bold; }");
    status_->setWordWrap(true);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setMinimumHeight(status_->fontMetrics().height() + 8);
    status_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(status_);
}

QString TfrParent::status() const
{
    // "   No key" comes back as "No key"; on a cleared label mid() starts past the end and gives
    // an empty string.
    return status_->text().mid(kStatusIndent.size());
}

void TfrParent::setStatus(const QString& text)
{
    // Empty text gets no indent, otherwise hideStatusLineWhileEmpty() would take a cleared line
    // for a filled one.
    status_->setText(text.isEmpty() ? QString() : kStatusIndent + text);
    if (hiddenWhileEmpty_)
        status_->setVisible(!text.isEmpty());
}

QTableView* TfrParent::addGroupedGrid(const QString& caption, int stretch)
{
    auto* group = new QGroupBox(caption, this);
    auto* inner = new QVBoxLayout(group);
    auto* grid = new QTableView(group);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    inner->addWidget(grid);
    body_->addWidget(group, stretch);
    return grid;
}

void TfrParent::hideStatusLineWhileEmpty()
{
    hiddenWhileEmpty_ = true;
    status_->setVisible(!status_->text().isEmpty());
}

}  // namespace enrolwizard
