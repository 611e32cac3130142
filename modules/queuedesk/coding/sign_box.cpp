/*
 * Shows the modal key prompt and returns the key that the user settles on. `askKey` builds a
 * `KeyChoice` over the shared memory, the box displays its proposal, and the filled form goes back
 * to the choice, to `confirm` on OK and to `cancel` otherwise. A cancelled prompt gives an empty
 * answer.
 */
#include "modules/queuedesk/coding/sign_box.h"

#include "modules/queuedesk/coding/key_choice.h"
#include "platform/ui/arrow_choice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/help.h"
#include "platform/ui/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace queuedesk {
namespace {

using contracts::KeyPurpose;

constexpr int kHelpTopic = 100;
constexpr int kNameColumns = 32;

QString titleOf(KeyPurpose purpose)
{
    if (purpose == KeyPurpose::Signing)
        return "Подписывание";
    // Every purpose other than signing and coding to the bank gets the decoding title.
    return purpose == KeyPurpose::CodingToBank ? "Кодирование" : "Раскодирование";
}

class TSignBox final : public QDialog {
public:
    TSignBox(const contracts::KeyRequest& request, const KeyChoice& choice)
        : QDialog(ui::dialogParent()), idents_(choice.signers())
    {
        setObjectName("SignBox");
        setWindowTitle(titleOf(request.purpose));
        ui::setHelpTopic(*this, kHelpTopic);
        showProposal(choice.proposal());
        remember_->setEnabled(choice.mayRemember());
        remember_->setToolTip("Запомнить имя и пароль выбранного пользователя");

        auto* layout = new QFormLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addRow("Имя", signer_);
        layout->addRow("Пароль", password_);
        // A hidden field still holds the proposed password, so `form` returns the placeholder and
        // `confirm` can keep the remembered one.
        layout->setRowVisible(password_, request.withPassword);
        auto* lastRow = new QHBoxLayout;
        lastRow->addWidget(remember_);
        lastRow->addWidget(ui::makeButtons(*this, "OK"));
        layout->addRow(lastRow);
        if (request.withPassword)
            password_->setFocus();

        // A remembered password is not offered for another signer.
        connect(signer_, &QComboBox::currentIndexChanged, this, [this] {
            // With the box unticked or disabled, a typed password survives a change of signer.
            if (remember_->isEnabled() && remember_->isChecked())
                password_->clear();
        });
    }

    [[nodiscard]] KeyForm form() const
    {
        const int chosen = signer_->currentIndex();
        return {chosen < 0 ? "" : idents_[chosen], ui::toDos(password_->text()), remember_->isChecked()};
    }

private:
    void showProposal(const KeyForm& proposal)
    {
        // Kept as a number, since `push_back` may invalidate iterators. With two signers an
        // unknown name gives 2, which is the index it gets when appended. An empty name adds no
        // item, so the index then matches none.
        const auto proposed = std::ranges::find(idents_, proposal.ident) - idents_.begin();
        if (proposed == std::ssize(idents_) && !proposal.ident.empty())
            idents_.push_back(proposal.ident);
        for (const std::string& ident : idents_)
            signer_->addItem(ui::toQString(ident));
        signer_->setCurrentIndex(static_cast<int>(proposed));
        signer_->setMinimumContentsLength(kNameColumns);
        ui::chooseByArrowsOnly(*signer_);

        password_->setEchoMode(QLineEdit::Password);
        password_->setText(ui::toQString(proposal.password));
        // The first key typed replaces the whole placeholder instead of adding to it.
        password_->selectAll();
        remember_->setChecked(proposal.remember);
    }

    // A copy, because a proposed name may be added. Its order matches the items of `signer_`, so
    // one index serves both.
    std::vector<std::string> idents_;
    QComboBox* signer_ = new QComboBox(this);
    QLineEdit* password_ = new QLineEdit(this);
    QCheckBox* remember_ = new QCheckBox("Запомнить", this);
};

}  // namespace

contracts::KeyAnswer askKey(const contracts::KeyRequest& request)
{
    KeyChoice choice(request, keyMemory());
    TSignBox box(request, choice);
    if (box.exec() == QDialog::Accepted)
        return choice.confirm(box.form());
    // A cancelled prompt still moves the turn to the signer it showed, if listed, but leaves the
    // remembered key alone.
    choice.cancel(box.form());
    return {};
}

}  // namespace queuedesk
