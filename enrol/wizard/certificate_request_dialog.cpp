/*
 * Asks the owner to confirm the data of a certificate request and keeps the record only if they
 * do. editCertificateRequest() appends a row, fills it from the subject and the passport, and
 * opens the dialog on it. The dialog reads the row once, when it is built, and writes to it only
 * in store(). Saving posts the row and hands the passport back to the caller; any other way out
 * cancels the row and leaves the passport as it was.
 */
#include "enrol/wizard/certificate_request_dialog.h"

#include "enrol/wizard/data_module.h"
#include "platform/ui/dialog.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace enrolwizard {
namespace {

// This limit cuts the organisation on its way into the record; the memo and passport limits act in
// the widgets, on the stored value as well as on what is typed.
constexpr std::size_t kLongestOrganisation = 64;
constexpr int kLongestMemo = 128;
constexpr int kLongestPassportField = 20;
constexpr int kEditColumns = 40;
constexpr int kMemoLines = 3;
constexpr int kCaptionGap = 12;

/// The mask's blanks stand for digits not yet typed: "  .  .    " is no date.
constexpr char kDateMask[] = "99.99.9999; ";

// Counts bytes, not letters of a QString. A shorter text comes back whole, as substr() accepts a
// count past the end.
WinText firstCharacters(const WinText& text, std::size_t count)
{
    return WinText::fromBytes(std::string_view(text.bytes()).substr(0, count));
}

// store() may be called only after the dialog was accepted, because the date it writes is set by
// saveClicked().
class TfReqCert final : public QDialog {
public:
    TfReqCert(const CertificateRequest& request, bool titleGreyed) : QDialog(ui::dialogParent())
    {
        setObjectName("TfReqCert");
        setWindowTitle("Данные для регистрации открытого ключа");
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        auto* layout = new QVBoxLayout(this);
        // The dialog keeps the size its contents ask for, so its position is all there is to
        // remember below.
        layout->setSizeConstraint(QLayout::SetFixedSize);

        auto* owner = new QGroupBox("Сведения о владельце ключа подписи");
        auto* ownerRows = new QFormLayout(owner);
        edCommonName = lineEdit(*ownerRows, "edCommonName", "ФИО", request.commonName);
        edOrg = lineEdit(*ownerRows, "edOrg", "Организация", request.org);
        edTitle = lineEdit(*ownerRows, "edTitle", "Должность", request.title);
        // Name and organisation are for reading only: store() does not write them back.
        grey(*edCommonName);
        grey(*edOrg);
        if (titleGreyed)
            grey(*edTitle);
        layout->addWidget(owner);

        auto* passport = new QGroupBox("Данные паспорта");
        auto* passportRows = new QFormLayout(passport);
        edNumber = lineEdit(*passportRows, "edNumber", "Номер", request.mNumber, kLongestPassportField);
        memoVidan = memo(*passportRows, "memoVidan", "Выдан", request.mVidan);
        edDate = new QLineEdit;
        edDate->setObjectName("edDataVid");
        // The mask is set before the text, so that the stored date is fitted into it. Without a
        // date the field shows the bare dots.
        edDate->setInputMask(kDateMask);
        if (request.mDataVid)
            edDate->setText(QString::fromStdString(dateText(request.mDataVid)));
        edDate->setMaximumWidth(edDate->fontMetrics().horizontalAdvance("00.00.00000") * 2);
        passportRows->addRow(caption("Дата выдачи"), edDate);
        edSerya = lineEdit(*passportRows, "edSerya", "Код подразделения", request.mSerya, kLongestPassportField);
        memoPrim = memo(*passportRows, "memoPrim", "Примечание", request.mPrim);
        layout->addWidget(passport);

        auto* buttons = new QDialogButtonBox;
        QPushButton* save = buttons->addButton("Сохранить", QDialogButtonBox::AcceptRole);
        buttons->addButton("Отменить", QDialogButtonBox::RejectRole);
        save->setDefault(true);
        // The button box does not close the dialog by itself; saveClicked() decides whether
        // accept() is called.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { saveClicked(); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        ui::rememberPlacement(*this, "TfReqCert", ui::Placement::Position);
    }

    /// What the owner confirmed, into the record.
    void store(CertificateRequest& request) const
    {
        // Read even when the title is greyed; the field then still holds the text it was given.
        request.title = ui::toWin(edTitle->text());
        request.mNumber = ui::toWin(edNumber->text());
        request.mVidan = ui::toWin(memoVidan->toPlainText());
        // The value checked by saveClicked(), not a second reading of the field.
        request.mDataVid = date_;
        request.mSerya = ui::toWin(edSerya->text());
        request.mPrim = ui::toWin(memoPrim->toPlainText());
    }

private:
    /// The captions of both groups share one column.
    static QLabel* caption(const QString& text)
    {
        auto* label = new QLabel(text);
        // Two form layouts do not line up with each other. Taking the widest caption as the least
        // width of every label aligns them; a longer caption would widen its own group only.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("Код подразделения") + kCaptionGap);
        return label;
    }

    // The limit is set before the value, so it cuts a stored text too: of 25 characters in the
    // number, 20 remain. The default is QLineEdit's own limit.
    static QLineEdit* lineEdit(QFormLayout& rows, const char* name, const QString& caption, const WinText& value,
                               int limit = 32767)
    {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setMaxLength(limit);
        edit->setText(ui::toQString(value));
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kEditColumns);
        rows.addRow(TfReqCert::caption(caption), edit);
        return edit;
    }

    // QPlainTextEdit has no length limit of its own, so the first text is cut here and later ones
    // in the handler below.
    static QPlainTextEdit* memo(QFormLayout& rows, const char* name, const QString& caption, const WinText& value)
    {
        auto* edit = new QPlainTextEdit(ui::toQString(firstCharacters(value, kLongestMemo)));
        edit->setObjectName(name);
        edit->setTabChangesFocus(true);
        // Three lines of text, with the frame and the document's margin added above and below;
        // without these the third line would be clipped.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * kMemoLines + edit->frameWidth() * 2 +
                             static_cast<int>(edit->document()->documentMargin() * 2));
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
            const QString text = edit->toPlainText();
            if (text.size() > kLongestMemo) {
                // Ten characters pasted into 125 make 135, of which the first 128 stay.
                // setPlainText() emits textChanged again, and that nested call finds 128 and
                // stops. It also puts the cursor at the start, hence the move to the end.
                edit->setPlainText(text.left(kLongestMemo));
                edit->moveCursor(QTextCursor::End);
            }
        });
        rows.addRow(TfReqCert::caption(caption), edit);
        return edit;
    }

    // Disabling and dropping the focus keep the user out; text() still works for the code.
    static void grey(QLineEdit& edit)
    {
        edit.setReadOnly(true);
        edit.setEnabled(false);
        edit.setFocusPolicy(Qt::NoFocus);
    }

    void saveClicked()
    {
        // A date is typed whole or not at all: half of one would reach the bank as none.
        const QString typed = edDate->text();
        // An untouched field gives only the mask's dots and blanks, so nothing is left of it. With
        // just a 5 typed, the 5 is left, and the field counts as filled.
        const bool blank = typed.trimmed().remove('.').trimmed().isEmpty();
        date_ = parseDate(typed.toStdString());
        // An empty date passes only when the field is blank; otherwise the dialog stays open with
        // the cursor in the field.
        if (!blank && !date_) {
            wxf::wxfWinErrorMessage("Неверная дата выдачи паспорта"_win);
            edDate->setFocus();
            return;
        }
        accept();
    }

    // The widgets are owned by the group boxes whose layouts they were added to, and through them
    // by the dialog.
    QLineEdit* edCommonName;
    QLineEdit* edOrg;
    QLineEdit* edTitle;
    QLineEdit* edNumber;
    QPlainTextEdit* memoVidan;
    QLineEdit* edDate;
    QLineEdit* edSerya;
    QPlainTextEdit* memoPrim;
    std::optional<Date> date_;
};

}  // namespace

bool editCertificateRequest(Tdm& data, int signId, const contracts::NameFields& subject, bool titleGreyed,
                            PassportData& passport)
{
    CertificateRequest& request = data.mdSert.append();
    request.country = "RU"_win;
    request.commonName = subject.commonName;
    // The cut is made in the record itself, so the dialog shows the shortened name and the posted
    // row keeps it.
    request.org = firstCharacters(subject.organization, kLongestOrganisation);
    request.sp = subject.stateOrProvince;
    request.locality = subject.locality;
    request.orgUnit = subject.organizationalUnit;
    request.title = subject.title;
    request.email = subject.email;
    // The passport comes as DOS text and is converted field by field, and back again after the
    // dialog.
    setFieldFromDosText(request.mNumber, passport.number);
    setFieldFromDosText(request.mVidan, passport.issuedBy);
    setFieldFromDosText(request.mDataVid, passport.issueDate);
    setFieldFromDosText(request.mSerya, passport.departmentCode);
    setFieldFromDosText(request.mPrim, passport.note);

    TfReqCert dialog(request, titleGreyed);
    if (dialog.exec() != QDialog::Accepted) {
        // Takes the appended row out again, so a refused request leaves no trace among the rows.
        data.mdSert.cancel();
        return false;
    }
    // exec() runs its own event loop, and a reference to a row holds only until the next append;
    // so the row is taken afresh. The appended row must still be the current one.
    CertificateRequest& confirmed = *data.mdSert.current();
    dialog.store(confirmed);
    confirmed.signId = signId;
    data.mdSert.post();
    // The values are given by position, so their order must be that of PassportData's members. The
    // caller gets the texts as confirmed, including cuts to the length limits.
    passport = {getFieldAsDosText(confirmed.mNumber), getFieldAsDosText(confirmed.mVidan),
                getFieldAsDosText(confirmed.mDataVid), getFieldAsDosText(confirmed.mSerya),
                getFieldAsDosText(confirmed.mPrim)};
    return true;
}

}  // namespace enrolwizard
