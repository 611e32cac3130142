#include "enrol/wizard/organisation_page.h"

#include "enrol/wizard/help_pages.h"
#include "platform/ui/text.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace enrolwizard {
namespace {

// What may be typed; the data module keeps more, for what comes from the settings.
constexpr int kNameLength = 64;
constexpr int kAddressLength = 128;
constexpr int kDestLength = 128;
constexpr int kOrgRegLength = 156;
constexpr int kCommentLength = 150;
constexpr int kPhoneLength = 50;
constexpr int kMailLength = 40;

enum Input { kNone = 0, kName = 1, kAddress = 2, kDest = 3, kOrgReg = 4, kTelef = 5 };

QLabel* caption(const QString& text, bool required)
{
    auto* label = new QLabel(text);
    if (required) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    return label;
}

QLineEdit* lineInput(const char* name, int length)
{
    auto* input = new QLineEdit;
    input->setObjectName(name);
    input->setMaxLength(length);
    return input;
}

/// A memo of a few lines that takes no more than `length` characters.
QPlainTextEdit* memoInput(const char* name, int length)
{
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, length] {
        const QString text = memo->toPlainText();
        if (text.size() > length) {
            const QSignalBlocker quiet(memo);
            memo->setPlainText(text.left(length));
            memo->moveCursor(QTextCursor::End);
        }
    });
    return memo;
}

}  // namespace

std::optional<MissingDetail> missingDetail(const Organisation& organisation)
{
    const std::pair<const WinText*, const char*> required[] = {
        {&organisation.name, "Введите наименование организации"},
        {&organisation.address, "Введите адрес организации"},
        {&organisation.dest, "Введите местонахождение организации"},
        {&organisation.orgReg, "Введите наименование документа о регистрации организации"},
        {&organisation.telef, "Введите контактный тедефон организации"},  // the system's spelling
    };
    for (int input = kName; const auto& [value, text] : required) {
        if (value->empty())
            return MissingDetail{input, text};
        ++input;
    }
    return std::nullopt;
}

TfrStep2::TfrStep2(Tdm& module) : module_(module)
{
    setObjectName("TfrStep2");
    auto* group = new QGroupBox("Реквизиты организации", this);
    auto* form = new QFormLayout(group);
    name_ = lineInput("DBEdit1", kNameLength);
    address_ = memoInput("DBMemo1", kAddressLength);
    dest_ = lineInput("DBEdit2", kDestLength);
    orgReg_ = memoInput("DBMemo3", kOrgRegLength);
    telef_ = lineInput("DBEdit7", kPhoneLength);
    fakc_ = lineInput("DBEdit8", kPhoneLength);
    email_ = lineInput("DBEdit3", kMailLength);
    comment_ = lineInput("DBEdit4", kCommentLength);
    form->addRow(caption("Наименование", true), name_);
    form->addRow(caption("Юридический \nадрес", true), address_);
    form->addRow(caption("Местонахождение", true), dest_);
    form->addRow(caption("Наименование док.\nо регистрации,\nкем когда выдан", true), orgReg_);
    form->addRow(caption("Телефон", true), telef_);
    form->addRow(caption("Факс", false), fakc_);
    form->addRow(caption("EMail", false), email_);
    form->addRow(caption("Примечание", false), comment_);
    body().addWidget(group);
    body().addStretch(1);
}

Outcome TfrStep2::onShow()
{
    const Organisation& organisation = module_.editOrganisation();
    name_->setText(ui::toQString(organisation.name));
    address_->setPlainText(ui::toQString(organisation.address));
    dest_->setText(ui::toQString(organisation.dest));
    orgReg_->setPlainText(ui::toQString(organisation.orgReg));
    telef_->setText(ui::toQString(organisation.telef));
    fakc_->setText(ui::toQString(organisation.fakc));
    email_->setText(ui::toQString(organisation.email));
    comment_->setText(ui::toQString(organisation.comment));
    return Outcome::Stay;
}

void TfrStep2::store(Organisation& organisation) const
{
    organisation.name = ui::toWin(name_->text());
    organisation.address = ui::toWin(address_->toPlainText());
    organisation.dest = ui::toWin(dest_->text());
    organisation.orgReg = ui::toWin(orgReg_->toPlainText());
    organisation.telef = ui::toWin(telef_->text());
    organisation.fakc = ui::toWin(fakc_->text());
    organisation.email = ui::toWin(email_->text());
    organisation.comment = ui::toWin(comment_->text());
}

Outcome TfrStep2::forwardStep()
{
    store(module_.editOrganisation());
    module_.mdOrg.post();
    failedInput_ = kNone;
    if (const auto missing = missingDetail(*module_.mdOrg.current())) {
        setStatus(missing->text);
        failedInput_ = missing->input;
        focusFirst();
        return Outcome::Stay;
    }
    setStatus({});
    return Outcome::Next;
}

Outcome TfrStep2::backStep()
{
    module_.mdOrg.cancel();
    setStatus({});
    return Outcome::Back;
}

QString TfrStep2::helpPage() const
{
    return helpPageName(PageKind::Details, mode());
}

void TfrStep2::focusFirst()
{
    QWidget* const inputs[] = {name_, name_, address_, dest_, orgReg_, telef_};
    inputs[failedInput_ >= kNone && failedInput_ <= kTelef ? failedInput_ : kNone]->setFocus();
}

}  // namespace enrolwizard
