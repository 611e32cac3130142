#pragma once

#include "crypto/rsa/settings.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace sealomega {

/// Where the keys are kept, and which is the bank's.
class ParametersPage final : public QWidget {
public:
    explicit ParametersPage(const Settings& stored);

    /// As the controls have them now. While no driver is chosen, the stored driver and port are kept.
    [[nodiscard]] Settings settings() const;

private:
    /// The choice of a place for one keyring, with its file.
    struct RingControls {
        QWidget* box;
        QButtonGroup* place;
        QLineEdit* file;
    };

    RingControls makeRingControls(const QString& title, const QStringList& places, const std::string& file);
    void browse(QLineEdit& file);
    void showPorts();
    void choosePlaces(KeyPlace publicPlace, KeyPlace secretPlace);

    const Settings stored_;
    const std::vector<Driver> drivers_ = listDrivers();
    QComboBox* driver_;
    QLabel* portLabel_;
    QComboBox* port_;
    RingControls public_;
    RingControls secret_;
    QLineEdit* temporaryFolder_;
    QLineEdit* bankKey_;
};

}  // namespace sealomega
