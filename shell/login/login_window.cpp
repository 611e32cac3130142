/*
 * Asks for a name from a list and a password, and stays open until the caller's check accepts the
 * pair or the user cancels. The check runs from inside the window at each confirmation, so a
 * refused password costs another try and not a new window. askLogin() prepares the names and the
 * preselected row, and reads the accepted pair back after the window has closed.
 */
#include "shell/login/login_window.h"

#include "platform/ui/arrow_choice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "shell/dialogs/buttons.h"
#include "shell/login/password_editor.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace shell {
namespace {

class TStartForm : public QDialog {
public:
    // The button's handler holds accepts by reference, so the caller's function must live as long
    // as the window.
    TStartForm(std::vector<std::string> names, int preselected, const std::function<bool(const Credentials&)>& accepts)
        : QDialog(ui::dialogParent()), names_(std::move(names))
    {
        setWindowTitle("Вход в систему");
        for (const std::string& name : names_)
            list_->addItem(ui::toQString(name));
        list_->setCurrentIndex(preselected);
        // Names are picked, never typed: a password begun in the wrong place must not change the person.
        ui::chooseByArrowsOnly(*list_);

        auto* picture = new QLabel;
        picture->setPixmap(ui::icon("key").pixmap(QSize(48, 48), devicePixelRatio()));
        auto* fields = new QFormLayout;
        fields->addRow("Пользователь", list_);
        fields->addRow("Пароль", password_);
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        top->addWidget(picture);
        top->addLayout(fields);

        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addLayout(top);
        layout->addLayout(confirmOrCancel(*this, "ОК", [this, &accepts] { finishIf(accepts(typed())); }));
        password_->setFocus();
    }

    // The name is taken from names_ by its row, not from the text on screen, so it comes back
    // exactly as it was given.
    [[nodiscard]] Credentials typed() const { return {names_.at(list_->currentIndex()), ui::toDos(password_->text())}; }

private:
    void finishIf(bool accepted)
    {
        if (accepted)
            return accept();
        // With the refused password selected, the next typed character replaces it.
        password_->selectAll();
        password_->setFocus();
    }

    std::vector<std::string> names_;
    QComboBox* list_ = new QComboBox;
    QLineEdit* password_ = makePasswordField();
};

}  // namespace

std::optional<Credentials> askLogin(std::vector<std::string> names, const std::string& lastName,
                                    const std::function<bool(const Credentials&)>& accepts)
{
    // With no last name the first row is preselected. A last name that is missing from the list is
    // added to it: with names A and B and last name C, the search gives the end, the row is 2, and
    // C then lands in row 2. The row is worked out before push_back(), which may invalidate the
    // iterator.
    const auto last = lastName.empty() ? names.begin() : std::ranges::find(names, lastName);
    const int preselected = static_cast<int>(last - names.begin());
    if (last == names.end())
        names.push_back(lastName);

    TStartForm window(std::move(names), preselected, accepts);
    return window.exec() == QDialog::Accepted ? std::optional(window.typed()) : std::nullopt;
}

}  // namespace shell
