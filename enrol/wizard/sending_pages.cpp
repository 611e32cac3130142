/*
 * Builds two wizard pages that each keep the way forward closed until their one action has
 * succeeded. Showing a page disables forward; its button then runs the action, and success enables
 * forward again. The sending page goes on by itself after that, and works out anew at each showing
 * whether to warn about signatures left without a key. The printing page does not know the data
 * module: it is given a function that prints, and calls it between the start and the stop of the
 * document lists' batch.
 */
#include "enrol/wizard/sending_pages.h"

#include "contracts/document_lists.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/help_pages.h"
#include "enrol/wizard/registration_request.h"
#include "kernel/data/binding/binding.h"
#include "platform/ui/icons.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace enrolwizard {
namespace {

constexpr int kFewestCopies = 2;  // one for the bank and one for the organisation
constexpr int kMostCopies = 100;
constexpr int kWarningSide = 24;

/// What the user must know before sending a request after which documents cannot be signed in full; empty when
/// every signature that they need has a key.
QString withoutKeyNote(const std::vector<RoleType>& missing, int needed)
{
    if (missing.empty())
        return {};
    // Two missing roles are worded as both signatures; a single one is named by its type. With
    // only Second missing and two signatures needed, the note speaks of "вторую подпись" and
    // "двумя подписями".
    const QString which = missing.size() > 1                   ? "ни первую, ни вторую подпись"
                          : missing.front() == RoleType::First ? "первую подпись"
                                                               : "вторую подпись";
    const QString how = needed > 1 ? "двумя подписями" : "одной подписью";
    return "Ни один ключ не получит " + which + ", а документы организации подписываются " + how +
           ": после этого запроса подписать их полностью будет нечем. Ключ можно добавить, вернувшись назад (F2).";
}

}  // namespace

TfrStep8::TfrStep8(Tdm& module) : module_(module)
{
    setObjectName("TfrStep8");
    auto* group = new QGroupBox(this);
    auto* layout = new QHBoxLayout(group);
    auto* button = new QPushButton("Создать запрос на регистрацию", group);
    button->setObjectName("BitBtn1");
    layout->addStretch(1);
    layout->addWidget(button);
    layout->addStretch(1);
    auto* withoutKey = new QFrame(this);
    withoutKey->setObjectName("withoutKey");
    withoutKey->setFrameShape(QFrame::StyledPanel);
    withoutKey_ = withoutKey;
    auto* note = new QHBoxLayout(withoutKey_);
    auto* warning = new QLabel(withoutKey_);
    warning->setPixmap(ui::icon("warning").pixmap(kWarningSide, kWarningSide));
    warning->setAlignment(Qt::AlignTop);
    withoutKeyText_ = new QLabel(withoutKey_);
    withoutKeyText_->setWordWrap(true);
    // Plain text keeps the label from guessing at markup in the note.
    withoutKeyText_->setTextFormat(Qt::PlainText);
    note->addWidget(warning);
    note->addWidget(withoutKeyText_, 1);
    // Hidden until onShow() knows whether there is anything to warn about.
    withoutKey_->hide();
    body().addWidget(withoutKey_);
    body().addWidget(group);
    body().addStretch(1);
    button_ = button;
    connect(button, &QPushButton::clicked, this, [this] { send(); });
}

Outcome TfrStep8::onShow()
{
    enableForward(false);
    // A scheduled change keeps every key's role; the other wizards give the roles that their requests name.
    const Organisation* organisation = module_.mdOrg.current();
    // The test for a current organisation comes first because its signature count is read in the
    // last branch. Without one there is nothing to compare, so the note stays empty and the frame
    // hidden.
    const QString note = mode() == WizardMode::ScheduledKeyChange || !organisation
                             ? QString()
                             : withoutKeyNote(module_.signaturesWithoutKey(), organisation->sign);
    withoutKeyText_->setText(note);
    withoutKey_->setVisible(!note.isEmpty());
    return Outcome::Stay;
}

void TfrStep8::send()
{
    // After a request that did not go, forward stays disabled and the button can be pressed again.
    if (!sendRegistrationRequest(module_, mode()))
        return;
    enableForward(true);
    pressForward();
}

QString TfrStep8::helpPage() const
{
    return helpPageName(PageKind::Sending, mode());
}

void TfrStep8::focusFirst()
{
    button_->setFocus();
}

TfrStep9::TfrStep9(FormPrinter printForms) : printForms_(std::move(printForms))
{
    setObjectName("TfrStep9");
    auto* group = new QGroupBox(this);
    auto* layout = new QHBoxLayout(group);
    auto* button = new QPushButton("Печать бланков регистрации", group);
    button->setObjectName("BitBtn1");
    copies_ = new QSpinBox(group);
    copies_->setObjectName("CSpinEdit1");
    // The spin box itself holds the number within 2 to 100, so print() passes it on unchecked.
    copies_->setRange(kFewestCopies, kMostCopies);
    copies_->setValue(kFewestCopies);
    auto* label = new QLabel("Количество копий", group);
    label->setBuddy(copies_);
    layout->addWidget(button);
    layout->addStretch(1);
    layout->addWidget(label);
    layout->addWidget(copies_);
    body().addWidget(group);
    body().addStretch(1);
    button_ = button;
    connect(button, &QPushButton::clicked, this, [this] { print(); });
}

Outcome TfrStep9::onShow()
{
    enableForward(false);
    return Outcome::Stay;
}

void TfrStep9::print()
{
    // When the function is missing or refuses to start a batch, nothing is printed and the page
    // does not let the user on.
    auto* start = core::getFunction(contracts::kDocumentsLibrary, contracts::kStartGenerate);
    if (!start || !start({}))
        return;
    // Has to run between start and stop, as the printer adds its forms to the batch that is open.
    printForms_(copies_->value());
    if (auto* stop = core::getFunction(contracts::kDocumentsLibrary, contracts::kStopGenerate))
        stop();
    // Enabled but not pressed, unlike after sending, so the user can print again with another
    // number of copies.
    enableForward(true);
}

QString TfrStep9::helpPage() const
{
    return helpPageName(PageKind::Printing, mode());
}

void TfrStep9::focusFirst()
{
    button_->setFocus();
}

}  // namespace enrolwizard
