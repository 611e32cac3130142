#include "enrol/wizard/wizard_window.h"

#include "contracts/certificate_module.h"
#include "enrol/wizard/help_pages.h"
#include "enrol/wizard/help_window.h"
#include "kernel/data/binding/binding.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/placement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace enrolwizard {
namespace {

constexpr int kHelpHeight = 233;  // at 96 pixels per inch, on every step but the first
constexpr int kShortestHelp = 110;
constexpr int kStandardDpi = 96;
constexpr QSize kStandardSize{600, 560};
constexpr QSize kLargeFontSize{750, 600};

}  // namespace

QString forwardCaption()
{
    return "Вперед (F3)>>";
}

QString doneCaption()
{
    return "Готово (F3)";
}

QString backCaption()
{
    return "<< Назад (F2)";
}

QString exitCaption()
{
    return "Выход";
}

QSize wizardSize(int dotsPerInch)
{
    return dotsPerInch == kStandardDpi ? kStandardSize : kLargeFontSize;
}

QString wizardCaption(WizardMode mode)
{
    switch (mode) {
    case WizardMode::NewKeys:
        return "Мастер перехода на новые ключи криптографии";
    case WizardMode::CertificateRequest:
        return "Мастер создания запроса на сертификат";
    case WizardMode::NewOrganisation:
        return "Мастер подключения новой организации";
    case WizardMode::ScheduledKeyChange:
        return "Мастер плановой смены ключей";
    }
    return {};
}

TfMain::TfMain(Tdm& module, StepPages pages, QWidget* parent)
    : QDialog(parent), module_(module), factories_(std::move(pages))
{
    setObjectName("TfMain");
    help_ = helpBrowser(this);
    help_->setObjectName("CppWebBrowser1");

    auto* buttons = new QHBoxLayout;
    back_ = new QPushButton(backCaption(), this);
    back_->setObjectName("bBack");
    forward_ = new QPushButton(forwardCaption(), this);
    forward_->setObjectName("bForward");
    auto* exit = new QPushButton(exitCaption(), this);
    exit->setObjectName("bExit");
    for (QPushButton* button : {back_, forward_, exit})
        button->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addSpacing(16);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(help_, 1);
    pageArea_ = new QVBoxLayout;
    layout->addLayout(pageArea_, 2);
    layout->addLayout(buttons);

    connect(forward_, &QPushButton::clicked, this, [this] { forward(); });
    connect(back_, &QPushButton::clicked, this, [this] { back(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    ui::addHotKey(*this, ui::key::f(3), [this] {
        if (forward_->isEnabled())
            forward();
    });
    ui::addHotKey(*this, ui::key::f(2), [this] {
        if (back_->isEnabled())
            back();
    });
    ui::rememberPlacement(*this, "TfMain", ui::Placement::Position);

    // The certificate module keeps its key library open while the wizard runs; the carrier comes with each call.
    // Only an open that succeeded is released, since releasing what is not open is reported as an error.
    if (auto* open = core::getFunction(contracts::kCertificateModule, contracts::kInitKeyLibrary))
        keyLibraryOpen_ = open({}) == 0;
    else
        keyLibraryUnavailable_ = true;
}

TfMain::~TfMain()
{
    if (keyLibraryOpen_)
        if (auto* close = core::getFunction(contracts::kCertificateModule, contracts::kFreeKeyLibrary))
            close();
}

void TfMain::setUpForMode(WizardMode mode)
{
    // The pages of another mode's run have nothing to offer this one.
    if (current_) {
        current_->hide();
        current_->onHide();
        current_ = nullptr;
    }
    pages_.clear();
    mode_ = mode;
    setWindowTitle(wizardCaption(mode));
    step_ = kIntroductionStep;
    showStep(kIntroductionStep);
    const QScreen* shown = screen();
    resize(wizardSize(shown ? qRound(shown->logicalDotsPerInchX()) : kStandardDpi).expandedTo(minimumSizeHint()));
}

void TfMain::forward()
{
    if (step_ == kPrintingStep) {
        accept();
        return;
    }
    if (current_)
        follow(current_->forwardStep());
}

void TfMain::back()
{
    if (current_)
        follow(current_->backStep());
}

void TfMain::follow(Outcome outcome)
{
    if (const auto next = nextStep(step_, mode_, outcome))
        showStep(*next);
}

TfrParent* TfMain::pageFor(Step step)
{
    if (auto made = pages_.find(step); made != pages_.end())
        return made->second.get();
    const auto factory = factories_.find(step);
    if (factory == factories_.end())
        return nullptr;
    auto page = factory->second(module_, mode_);
    page->hide();
    pageArea_->addWidget(page.get());
    return pages_.emplace(step, std::move(page)).first->second.get();
}

void TfMain::showStep(Step step)
{
    TfrParent* page = pageFor(step);
    if (!page)
        return;  // the window was given no page for the step; stay where we are
    step_ = step;
    page->setMode(mode_);

    back_->setEnabled(nextStep(step, mode_, Outcome::Back).has_value());
    forward_->setEnabled(true);
    forward_->setText(step == kPrintingStep ? doneCaption() : forwardCaption());

    if (current_) {
        current_->hide();
        current_->onHide();
    }
    page->show();
    page->enableForward = [this](bool enable) { forward_->setEnabled(enable); };
    page->pressForward = [this] { forward(); };
    current_ = page;
    if (const Outcome further = page->onShow(); further != Outcome::Stay) {
        follow(further);
        return;
    }

    help_->setSource(QUrl(page->helpPage()));
    // The introduction is all help: its page keeps only the status line below it.
    // Elsewhere the help gives the page what it needs, but stays readable.
    const int dpi = qMax(kStandardDpi, logicalDpiY());
    help_->setMaximumHeight(step == kIntroductionStep ? QWIDGETSIZE_MAX : kHelpHeight * dpi / kStandardDpi);
    help_->setMinimumHeight(step == kIntroductionStep ? 0 : kShortestHelp * dpi / kStandardDpi);
    static_cast<QBoxLayout*>(layout())->setStretchFactor(pageArea_, step == kIntroductionStep ? 0 : 2);
    update();
    if (isVisible())
        focusCurrent();
}

void TfMain::focusCurrent()
{
    if (step_ == kIntroductionStep)
        forward_->setFocus();
    else if (current_)
        current_->focusFirst();
}

bool TfMain::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        focusCurrent();
    return handled;
}

}  // namespace enrolwizard
