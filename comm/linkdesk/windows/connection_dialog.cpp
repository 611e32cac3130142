/*
 * Shows the login dialog, fills it from the ConnectionChoices and turns its fields into a
 * Connection. followChannel switches between login with a password and login with a signature, and
 * followKey looks after the key's password when another key is picked. A remembered key password
 * is represented in its field by a fixed text, which connection() exchanges for the real one.
 * askConnection reads the dialog after it was accepted and then stores or forgets the key.
 */
#include "comm/linkdesk/windows/connection_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace linkdesk {
namespace {

constexpr int kLongestText = 127;
constexpr int kFieldWidthInCharacters = 34;

/// Shown, as stars, for the remembered password, which never enters a widget.
constexpr char kRememberedPassword[] = "sqp_lspzfm";

/// A stray letter must not switch the channel.
class ChannelBox : public QComboBox {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Arrow keys carry no text and pass. Escape does carry text, so it needs its own exception
        // to get through the box to the dialog.
        if (event->text().isEmpty() || event->key() == Qt::Key_Escape)
            QComboBox::keyPressEvent(event);
    }
};

QLineEdit* makeEdit(const QString& text, QLineEdit::EchoMode echo)
{
    auto* edit = new QLineEdit(text);
    edit->setMaxLength(kLongestText);
    edit->setEchoMode(echo);
    edit->setMinimumWidth(kFieldWidthInCharacters * edit->fontMetrics().averageCharWidth());
    return edit;
}

class TfLogin : public QDialog {
public:
    TfLogin(const ConnectionChoices& choices, SessionMode mode);

    [[nodiscard]] Connection connection() const;
    [[nodiscard]] bool remembersKey() const { return remember_->isChecked(); }

    void accept() override;

private:
    void layOut();
    void fillKeys();
    void followChannel();
    void followKey();
    [[nodiscard]] bool showsRememberedPassword() const;

    // Held by reference, so the choices must outlive the dialog.
    const ConnectionChoices& choices_;
    SessionMode mode_;
    QLineEdit* login_ = makeEdit(ui::toQString(choices_.login), QLineEdit::Normal);
    QLineEdit* password_ = makeEdit(ui::toQString(choices_.password), QLineEdit::Password);
    QComboBox* channel_ = new ChannelBox;
    QGroupBox* signature_ = new QGroupBox("Параметры подписи");
    QComboBox* keyName_ = new QComboBox;
    QLineEdit* keyPassword_ = makeEdit({}, QLineEdit::Password);
    QCheckBox* remember_ = new QCheckBox("Запомнить");
};

TfLogin::TfLogin(const ConnectionChoices& choices, SessionMode mode)
    : QDialog(ui::dialogParent()), choices_(choices), mode_(mode)
{
    setWindowTitle("Установка соединения");
    layOut();
    for (const Channel& channel : choices.channels)
        channel_->addItem(ui::toQString(channel.name()));
    channel_->setCurrentIndex(static_cast<int>(choices.usualChannel));
    // The keys are filled in before the signals are connected: setting the current key would
    // otherwise call followKey, which clears the remembered password's text.
    fillKeys();
    // Must precede followChannel, which moves the focus on to the key name when the channel needs
    // a signature.
    password_->setFocus();
    followChannel();

    connect(channel_, &QComboBox::currentIndexChanged, this, &TfLogin::followChannel);
    connect(keyName_, &QComboBox::currentIndexChanged, this, &TfLogin::followKey);
    ui::addHotKey(*this, ui::key::kEnter, [this] { accept(); });
    ui::rememberPlacement(*this, "connection", ui::Placement::Position);
}

void TfLogin::layOut()
{
    auto* account = new QFormLayout;
    account->addRow("Login", login_);
    account->addRow("Пароль", password_);
    account->addRow("Тип соединения", channel_);
    QFont bold = font();
    bold.setBold(true);
    account->labelForField(channel_)->setFont(bold);

    auto* key = new QFormLayout(signature_);
    key->addRow("Имя", keyName_);
    key->addRow("Пароль", keyPassword_);

    const ui::ConfirmButtons buttons = ui::confirmButtons(*this, "OK", [this] { accept(); });
    buttons.confirm->setDefault(true);
    // The hot key calls accept() even while this button is disabled, so accept() checks for an
    // empty channel list itself.
    buttons.confirm->setEnabled(!choices_.channels.empty());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(remember_);
    bottom->addWidget(buttons.box);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(account);
    layout->addWidget(signature_);
    layout->addLayout(bottom);
}

void TfLogin::fillKeys()
{
    for (const std::string& name : choices_.keyNames)
        keyName_->addItem(ui::toQString(name));
    if (!choices_.rememberedKey)
        return;

    const QString name = ui::toQString(choices_.rememberedKey->ident);
    // The remembered key may be absent from the listed names; it is added, since setCurrentText on
    // a list that cannot be edited selects existing items only.
    if (keyName_->findText(name) < 0)
        keyName_->addItem(name);
    keyName_->setCurrentText(name);
    keyPassword_->setText(kRememberedPassword);
    remember_->setChecked(true);
}

void TfLogin::followChannel()
{
    const int index = channel_->currentIndex();
    // The index is -1 when there are no channels, so it is checked before use. A single document
    // needs the key whatever the channel says.
    const bool needsKey = mode_ == SessionMode::SingleDocument || (index >= 0 && choices_.channels[index].signsLogin());

    // With a signature the login is seldom touched, and looks so.
    QPalette colors = palette();
    if (needsKey)
        colors.setColor(QPalette::Base, colors.color(QPalette::Window));
    login_->setPalette(colors);
    password_->setEnabled(!needsKey);
    remember_->setEnabled(needsKey);
    signature_->setVisible(needsKey);
    if (needsKey)
        keyName_->setFocus();
}

void TfLogin::followKey()
{
    keyPassword_->setFocus();
    // A password belongs to one key. The remembered one is cleared when the key changes, as is a
    // typed one while "Запомнить" is ticked; otherwise typed text stays.
    if (remembersKey() || showsRememberedPassword())
        keyPassword_->clear();
}

bool TfLogin::showsRememberedPassword() const
{
    // Once the user edits the field its text no longer matches, and it counts as a typed password.
    return choices_.rememberedKey && keyPassword_->text() == kRememberedPassword;
}

void TfLogin::accept()
{
    if (choices_.channels.empty())
        showNoChannel();
    else
        QDialog::accept();
}

Connection TfLogin::connection() const
{
    // at() would throw for index -1, but accept() does not let the dialog through without
    // channels.
    return {.channel = choices_.channels.at(channel_->currentIndex()),
            .login = login_->isModified() ? ui::toWin(login_->text()) : choices_.login,
            .password = ui::toDos(password_->text()),
            .key = {ui::toDos(keyName_->currentText()),
                    showsRememberedPassword() ? choices_.rememberedKey->password : ui::toDos(keyPassword_->text())}};
}

}  // namespace

std::optional<Connection> askConnection(const ConnectionChoices& choices, SessionMode mode)
{
    TfLogin dialog(choices, mode);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    Connection connection = dialog.connection();
    // A channel without a signature disables the tick but does not clear it, so a remembered key
    // outlives such a session. With the tick off, nullopt is passed; a cancelled dialog returns
    // earlier and leaves the key alone.
    rememberKey(dialog.remembersKey() ? std::optional(connection.key) : std::nullopt);
    return connection;
}

}  // namespace linkdesk
