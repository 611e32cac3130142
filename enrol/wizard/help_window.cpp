#include "enrol/wizard/help_window.h"

#include "enrol/wizard/help_pages.h"
#include "platform/ui/placement.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace enrolwizard {

QTextBrowser* helpBrowser(QWidget* parent)
{
    auto* browser = new QTextBrowser(parent);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setSearchPaths({helpFolder()});
    return browser;
}

TfHelp::TfHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName("TfHelp");
    setWindowTitle("Справка");
    browser_ = helpBrowser(this);
    browser_->setSource(QUrl(keysHelpPageName()));
    auto* exit = new QPushButton("Выход", this);
    exit->setObjectName("BitBtn1");
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_, 1);
    layout->addLayout(buttons);
    resize(596, 422);
    ui::rememberPlacement(*this, "TfHelp");
}

}  // namespace enrolwizard
