/*
 * Shows a registration request in a dialog and prints its forms in a chosen number of copies. The
 * wizard's summary page is reused for the organisation, with a grid of the signature roles below
 * it. No wizard window drives that page here, so the constructor sets its mode first and calls
 * onShow() last. The grid and the print button work on the caller's module, which therefore has to
 * outlive the dialog.
 */
#include "enrol/wizard/request_viewer.h"

#include "contracts/document_lists.h"
#include "enrol/shared/rows_model.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/request_forms.h"
#include "enrol/wizard/summary_page.h"
#include "kernel/data/binding/binding.h"
#include "platform/ui/dialog.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace enrolwizard {
namespace {

constexpr int kStandardDpi = 96;
constexpr QSize kStandardSize{626, 400};
constexpr QSize kLargerSize{700, 450};
constexpr int kRoomForFonts = 130;  // per cent of the height

}  // namespace

void printRequestFormsInBatch(const Tdm& data, int copies)
{
    // Without the start function there is no batch to print into, so nothing is printed and no
    // message appears.
    auto* start = core::getFunction(contracts::kDocumentsLibrary, contracts::kStartGenerate);
    if (!start)
        return;
    start({});
    printRequestForms(data, copies);
    // The batch is closed once the forms are in it; printRequestForms() itself neither opens nor
    // closes one.
    if (auto* stop = core::getFunction(contracts::kDocumentsLibrary, contracts::kStopGenerate))
        stop();
}

TfView::TfView(Tdm& module, QWidget* parent) : QDialog(parent ? parent : ui::dialogParent())
{
    setObjectName("TfView");
    setWindowTitle("Просмотр запроса");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);

    // Created without a parent: adding it to the dialog's layout below makes the dialog its owner,
    // as with the other widgets here.
    summary_ = new TfrStep6(module);
    summary_->setMode(WizardMode::NewOrganisation);
    if (auto* details = summary_->findChild<QGroupBox*>())
        details->setTitle("Реквизиты организации");
    // The viewer asks nothing of the user, so the page has nothing to tell.
    if (auto* status = summary_->findChild<QLabel*>("Panel1"))
        status->hide();
    layout->addWidget(summary_, 3);

    auto* signatures = new QGroupBox(" Подписи ");
    auto* signaturesLayout = new QVBoxLayout(signatures);
    auto* roles = new QTableView;
    roles->setObjectName("rolesGrid");
    // "Наменование" is the system's caption, misspelling and all.
    rolesModel_ = enrol::rowsModel<SignatureRole>(
        module.mdSO, {{"Наменование", [](const SignatureRole& role) { return ui::toQString(role.name); }},
                      {"Тип", [](const SignatureRole& role) { return ui::toQString(roleTypeText(role.type)); }}});
    enrol::showRows(*roles, *rolesModel_);
    roles->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    signaturesLayout->addWidget(roles);
    layout->addWidget(signatures, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel("Количество копий"));
    copies_ = new QSpinBox;
    // The spin box keeps its value within this range, so copies() needs no check of its own.
    copies_->setRange(kFewestCopies, kMostCopies);
    copies_->setValue(kFewestCopies);
    buttons->addWidget(copies_);
    buttons->addStretch();
    auto* print = new QPushButton("Печать");
    print->setObjectName("BitBtn1");
    auto* exit = new QPushButton("Выход");
    exit->setObjectName("BitBtn2");
    buttons->addWidget(print);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    // `module` is captured by reference, and the number of copies is read at the click, not when
    // the dialog is built.
    connect(print, &QPushButton::clicked, this, [this, &module] { printRequestFormsInBatch(module, copies()); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    const QScreen* shown = screen();
    // A screen at 96 dpi, or none, takes 626 x 400, which the extra height turns into 626 x 520;
    // any other density takes 700 x 450 and ends at 700 x 585. The layout's minimum can still
    // enlarge either.
    const QSize designed = shown && shown->logicalDotsPerInchX() != kStandardDpi ? kLargerSize : kStandardSize;
    // Today's fonts want more room than the form was drawn for; the grids scroll within what is left.
    resize(QSize(designed.width(), designed.height() * kRoomForFonts / 100).expandedTo(minimumSizeHint()));
    ui::rememberPlacement(*this, "TfView");
    // The returned outcome is ignored, because there is no other page to move to.
    summary_->onShow();
}

TfView::~TfView() = default;

int TfView::copies() const
{
    return copies_->value();
}

}  // namespace enrolwizard
