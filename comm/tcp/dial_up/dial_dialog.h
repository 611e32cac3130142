#pragma once

#include "comm/tcp/dial_up/settings.h"
#include "platform/dialup/dial_up.h"

#include <QDialog>
#include <QTimer>
#include <thread>

class QCheckBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace tcplink {

/// Before a session it gets a connection, and is accepted once there is one. Afterwards it offers to hang up.
class DialDialog : public QDialog {
public:
    DialDialog(DialKeys keys, const core::SimpleRecord& settings);
    ~DialDialog() override;

    /// After the session: hangs up, or leaves that to the user.
    void endConnection();

    void done(int result) override;

private:
    void layOut();
    void dialOrHangUp();
    void showCallEvent(dialup::DialEvent event);
    void finishCall(bool connected);
    void abandonCall();
    void setConnected();
    void countDown();

    DialKeys keys_;
    QListWidget* entries_;
    QPushButton* alreadyConnected_;
    QPushButton* dial_;
    QCheckBox* disconnect_;
    QCheckBox* autoDial_;
    QSpinBox* timeout_;
    QLabel* status_;

    QTimer tick_;
    int secondsLeft_ = 0;
    std::string dialled_;  ///< Empty for a connection that somebody else made.
    std::thread call_;     ///< A call may take minutes, and Esc must work meanwhile.
    bool connected_ = false;
};

}  // namespace tcplink
