/*
 * Makes and ends a dial-up connection from a modal dialog that stays responsive meanwhile: the
 * call runs in a thread of its own and posts its events and its result back to the dialog's
 * thread. A call goes from dialOrHangUp to finishCall, which accepts the dialog on success and
 * otherwise may start a countdown to the next attempt. Accepting and rejecting both pass through
 * done, which ends a call still in progress and saves the choices. The object outlives its first
 * showing, because endConnection needs the name that was dialled.
 */
#include "comm/tcp/dial_up/dial_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace tcplink {
namespace {

constexpr int kShortestTimeout = 5;
constexpr int kLongestTimeout = 600;
constexpr char kDialCaption[] = "Начать дозвон";

QString countdownCaption(int seconds)
{
    return QString("%1 секунд до автодозвона...").arg(seconds);
}

}  // namespace

DialDialog::DialDialog(DialKeys keys, const core::SimpleRecord& settings)
    : QDialog(ui::dialogParent()), keys_(keys), entries_(new QListWidget),
      alreadyConnected_(new QPushButton(ui::icon("ok"), "Соединение уже установлено")),
      dial_(new QPushButton(ui::icon("network"), kDialCaption)),
      disconnect_(new QCheckBox("Автоматический разрыв связи по окончании сеанса")),
      autoDial_(new QCheckBox("Автодозвон при отсутствии соединения через")), timeout_(new QSpinBox),
      status_(new QLabel("Состояние : Ожидание команды"))
{
    setWindowTitle("Установка соединения");
    layOut();

    for (const std::string& entry : dialup::listEntries()) {
        if (settings.asInt(entryKey(entry)))
            entries_->addItem(QString::fromStdString(entry));
    }
    entries_->setCurrentRow(0);
    disconnect_->setChecked(settings.asInt(keys.disconnect));
    autoDial_->setChecked(settings.asInt(kAutoDialKey));
    // The range has to come before the value: a spin box starts with 0 to 99, which would cut a
    // stored 300 down to 99. With the range set, 300 stays and a stored 0 becomes 5.
    timeout_->setRange(kShortestTimeout, kLongestTimeout);
    timeout_->setSingleStep(kShortestTimeout);
    timeout_->setCorrectionMode(QSpinBox::CorrectToNearestValue);
    timeout_->setValue(settings.asInt(kAutoDialTimeoutKey));

    connect(alreadyConnected_, &QPushButton::clicked, this, &DialDialog::setConnected);
    connect(dial_, &QPushButton::clicked, this, &DialDialog::dialOrHangUp);
    tick_.setInterval(std::chrono::seconds(1));
    connect(&tick_, &QTimer::timeout, this, &DialDialog::countDown);
}

DialDialog::~DialDialog()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    abandonCall();
}

void DialDialog::layOut()
{
    auto* cancel = new QPushButton(ui::icon("close"), "Отмена сеанса связи (Esc)");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* redial = new QHBoxLayout;
    redial->addWidget(autoDial_);
    redial->addWidget(timeout_);
    redial->addWidget(new QLabel("секунд"), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(entries_);
    layout->addWidget(disconnect_);
    layout->addLayout(redial);
    for (QPushButton* button : {dial_, alreadyConnected_, cancel})
        layout->addWidget(button);
    layout->addWidget(status_);
    dial_->setDefault(true);
}

// With the box unticked the dialog is shown a second time. As connected_ is still set, its main
// button then hangs up, and Esc leaves the connection alone.
void DialDialog::endConnection()
{
    alreadyConnected_->setEnabled(false);
    if (disconnect_->isChecked())
        dialup::hangUp(dialled_);
    else
        exec();
}

void DialDialog::done(int result)
{
    // Must come before the dialog closes, as the thread uses this object. After a successful call
    // finishCall has already joined the thread, so nothing is hung up here.
    abandonCall();
    tick_.stop();
    // Saved on rejection too, so a cancelled session still keeps the changed choices.
    changeDialSettings(this, [this](core::SimpleRecord& settings) {
        settings.add(keys_.disconnect, disconnect_->isChecked());
        settings.add(kAutoDialKey, autoDial_->isChecked());
        settings.add(kAutoDialTimeoutKey, timeout_->value());
    });
    QDialog::done(result);
}

void DialDialog::dialOrHangUp()
{
    // A press of the button during the countdown dials at once, and the stopped timer cannot start
    // a second call on top of it.
    tick_.stop();
    if (connected_) {
        dialup::hangUp(dialled_);
        return accept();
    }

    dialled_ = entries_->currentItem() ? entries_->currentItem()->text().toStdString() : "";
    dial_->setText(kDialCaption);
    dial_->setEnabled(false);
    // The thread works on its own copy of the entry name and leaves the widgets alone. Its calls
    // are queued to the dialog's thread, where showCallEvent and finishCall run.
    call_ = std::thread([this, entry = dialled_] {
        const bool connected = dialup::dial(entry, [this](dialup::DialEvent event) {
            QMetaObject::invokeMethod(this, [=, this] { showCallEvent(event); });
        });
        QMetaObject::invokeMethod(this, [=, this] { finishCall(connected); });
    });
}

void DialDialog::showCallEvent(dialup::DialEvent event)
{
    switch (event) {
    case dialup::DialEvent::Dialing:
        return status_->setText("Состояние : Дозвон");
    case dialup::DialEvent::Error:
        return status_->setText("Состояние : Ошибка соединения");
    case dialup::DialEvent::NotConnected:
        return status_->setText("Состояние : Нет соединения");
    }
}

void DialDialog::finishCall(bool connected)
{
    // A result that was already queued when abandonCall joined the thread still arrives here, and
    // is dropped.
    if (!call_.joinable())
        return;
    // Joined before setConnected: that accepts the dialog, and abandonCall in done would hang up
    // the new connection if the thread were still joinable.
    call_.join();
    dial_->setEnabled(true);
    dial_->setFocus();
    if (connected)
        return setConnected();

    // The name is cleared along with the failed call, so that a later hang-up does not refer to
    // it.
    dialup::hangUp(std::exchange(dialled_, {}));
    if (autoDial_->isChecked()) {
        secondsLeft_ = timeout_->value();
        tick_.start();
        // Called directly to show the full time at once. With 5 seconds the captions run 5, 4, 3,
        // 2, 1, and the fifth tick finds 0 and dials.
        countDown();
    }
}

void DialDialog::abandonCall()
{
    if (!call_.joinable())
        return;
    dialup::hangUp(dialled_);
    // Waits for dial to return, which is why the hang-up comes first.
    call_.join();
    // Once more, in case the call had not begun the first time.
    dialup::hangUp(std::exchange(dialled_, {}));
    dial_->setEnabled(true);
}

void DialDialog::setConnected()
{
    dial_->setText("Прервать");
    connected_ = true;
    accept();
}

void DialDialog::countDown()
{
    if (secondsLeft_ == 0)
        dialOrHangUp();
    else
        dial_->setText(countdownCaption(secondsLeft_--));
}

}  // namespace tcplink
