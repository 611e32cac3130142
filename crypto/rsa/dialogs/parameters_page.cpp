/*
 * Builds a form from stored settings and reads the same controls back in settings(), without
 * writing anything to storage itself. The port list depends on the chosen driver, so the
 * constructor settles the driver first, then the ports, then the places of the keys. After that,
 * picking another driver refills the ports and puts both rings back to File. The file field of a
 * ring is shown only while its place is File.
 */
#include "crypto/rsa/dialogs/parameters_page.h"

#include "account/user.h"
#include "crypto/rsa/keys/touch_memory.h"
#include "platform/os/file_name.h"
#include "platform/os/path_resolver.h"
#include "platform/ui/arrow_choice.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace sealomega {
namespace {

constexpr std::string_view kUsualKeyFolder = "RSA";

// A hidden widget normally gives up its space in the layout. Reserving it stops the rows from
// jumping when a field comes and goes.
void keepRoomWhenHidden(QWidget& widget)
{
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

// Falls back to File when the group has no button for the place, as when the public ring, with two
// buttons, is asked for the third place of the secret ring. The group is exclusive, so checking
// one button clears the others.
void choose(QButtonGroup& places, KeyPlace place)
{
    QAbstractButton* const button = places.button(static_cast<int>(place));
    (button ? button : places.button(static_cast<int>(KeyPlace::File)))->setChecked(true);
}

}  // namespace

ParametersPage::ParametersPage(const Settings& stored)
    : stored_(stored), driver_(new QComboBox), portLabel_(new QLabel("Порт ТМ-устройства")), port_(new QComboBox),
      public_(makeRingControls(" Открытые ключи ", {"Файл", "ТМ-плата"}, stored.publicRing)),
      secret_(makeRingControls(" Секретные ключи ", {"Файл", "ТМ-плата", "ТМ-ключ"}, stored.secretRing)),
      temporaryFolder_(new QLineEdit(ui::toQString(stored.temporaryFolder))),
      bankKey_(new QLineEdit(ui::toQString(stored.bankKey)))
{
    auto* form = new QFormLayout(this);
    form->addRow("Драйвер Touch Memory", driver_);
    form->addRow(portLabel_, port_);
    form->addRow(public_.box);
    form->addRow(secret_.box);
    form->addRow("Каталог для временных файлов", temporaryFolder_);
    form->addRow("Ключ банка", bankKey_);
    keepRoomWhenHidden(*port_);
    // A stray key never picks another driver or port.
    for (QComboBox* list : {driver_, port_})
        ui::chooseByArrowsOnly(*list);

    int chosen = -1;
    for (const Driver& driver : drivers_) {
        // The first match wins. count() is read before the item is added, so it is the index this
        // driver is about to get, the same as its index in drivers_.
        if (chosen < 0 && platform::foldedName(driver.file) == platform::foldedName(stored.driverFile))
            chosen = driver_->count();
        driver_->addItem(ui::toQString(driver.name));
    }
    // A combo box selects its first item by itself, so -1 has to be set explicitly to show that
    // the stored driver is not in the list.
    driver_->setCurrentIndex(chosen);
    showPorts();
    // A stored port beyond the driver's list is passed over: with two ports, 0 and 1 are restored,
    // while 2 leaves the first one selected.
    if (stored.port >= 0 && stored.port < port_->count())
        port_->setCurrentIndex(stored.port);
    choosePlaces(stored.publicPlace, stored.secretPlace);

    // Connected last, so filling the list above does not run it, and the stored places survive
    // until the user changes the driver.
    connect(driver_, &QComboBox::currentIndexChanged, this, [this] {
        showPorts();
        choosePlaces(KeyPlace::File, KeyPlace::File);
    });
}

Settings ParametersPage::settings() const
{
    // The port depends on the port list and not on the driver: a chosen driver that offers no
    // ports also keeps the stored port.
    const int driver = driver_->currentIndex();
    return {.publicPlace = KeyPlace{public_.place->checkedId()},
            .secretPlace = KeyPlace{secret_.place->checkedId()},
            .driverFile = driver < 0 ? stored_.driverFile : drivers_[driver].file,
            .port = port_->count() == 0 ? stored_.port : port_->currentIndex(),
            .publicRing = ui::toDos(public_.file->text()),
            .secretRing = ui::toDos(secret_.file->text()),
            .temporaryFolder = ui::toDos(temporaryFolder_->text()),
            .bankKey = ui::toDos(bankKey_->text())};
}

ParametersPage::RingControls ParametersPage::makeRingControls(const QString& title, const QStringList& places,
                                                              const std::string& file)
{
    auto* box = new QGroupBox(title);
    const RingControls controls{box, new QButtonGroup(box), new QLineEdit(ui::toQString(file))};

    auto* placeRow = new QHBoxLayout;
    // The index becomes the id of the button, and settings() turns that id into a KeyPlace, so the
    // captions must stand in the order of the enum's values.
    for (int place = 0; place < places.size(); ++place) {
        auto* button = new QRadioButton(places[place]);
        controls.place->addButton(button, place);
        placeRow->addWidget(button);
    }
    placeRow->addStretch();

    auto* browseButton = new QToolButton;
    browseButton->setText("...");
    connect(browseButton, &QToolButton::clicked, this, [this, edit = controls.file] { browse(*edit); });

    auto* grid = new QGridLayout(box);
    grid->addLayout(placeRow, 0, 0, 1, 2);
    grid->addWidget(controls.file, 1, 0);
    grid->addWidget(browseButton, 1, 1);

    // File is checked before the signal is connected, while both widgets are still visible, so
    // they start in step with the button.
    QAbstractButton* const inFile = controls.place->button(static_cast<int>(KeyPlace::File));
    inFile->setChecked(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{controls.file, browseButton}) {
        keepRoomWhenHidden(*widget);
        connect(inFile, &QAbstractButton::toggled, widget, &QWidget::setVisible);
    }
    return controls;
}

// A cancelled file dialog returns an empty name, and the field keeps its text.
void ParametersPage::browse(QLineEdit& file)
{
    const std::string start = platform::resolvePath(account::remakePath(kUsualKeyFolder));
    const QString chosen = QFileDialog::getOpenFileName(this, {}, QString::fromStdString(start));
    if (!chosen.isEmpty())
        file.setText(ui::toQString(ui::storedPath(chosen)));
}

// With no driver chosen, or no table to be had for it, the list stays empty, and the label and the
// box are hidden.
void ParametersPage::showPorts()
{
    port_->clear();
    const int chosen = driver_->currentIndex();
    if (const auto* table = chosen < 0 ? nullptr : loadTmDriver(drivers_[chosen].file)) {
        for (const std::string_view name : table->info->portNames)
            port_->addItem(ui::toQString(name));
    }
    portLabel_->setVisible(port_->count() > 0);
    port_->setVisible(port_->count() > 0);
}

void ParametersPage::choosePlaces(KeyPlace publicPlace, KeyPlace secretPlace)
{
    choose(*public_.place, publicPlace);
    choose(*secret_.place, secretPlace);
}

}  // namespace sealomega
