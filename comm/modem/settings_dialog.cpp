/*
 * Shows the SetMod record in a modal dialog with a serial page and a driver page, and writes it
 * back when the user saves. The constructor builds the pages, loads the record into the widgets
 * and only then connects most signals. Saving runs through trySave, which checks the input, has
 * store fill the record and accepts; showModemDialog then writes the settings out. The page being
 * looked at and the page chosen for sessions are separate states, which synchronise reflects in
 * the check box. A cancelled dialog leaves the values of the record as they were.
 */
#include "comm/modem/settings_dialog.h"

#include "account/user.h"
#include "comm/modem/settings.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/tapi/modem.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dialink {
namespace {

constexpr int kComPorts = 8;
// The page numbers are also the values of useDrv, in step with LineMode, so the tabs must be added
// in this order.
constexpr int kSerialPage = 0;
constexpr int kDriverPage = 1;

// These texts are matched against the stored speed and stored as they stand, so each must be a
// plain number that checkLineParams accepts.
const QStringList kSpeeds{"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                          "19200", "38400", "56000", "57600", "115200", "128000", "256000"};

/// The hint about missing modems is given once in the module's life.
bool firstDriverPageVisit = true;

// The box is returned without a parent; laying it out on a page makes that page its owner.
QComboBox* choice(const QStringList& values)
{
    // Values are chosen from the list; nothing can be typed.
    auto* box = new QComboBox;
    box->addItems(values);
    box->setEditable(false);
    return box;
}

// The match covers the whole text but ignores case, so a stored "even" selects "EVEN". A value
// that is not in the list leaves the current choice alone, which for a freshly filled box is its
// first entry.
void select(QComboBox* box, const QString& value)
{
    if (const int index = box->findText(value, Qt::MatchFixedString); index >= 0)
        box->setCurrentIndex(index);
}

/// PortDevice as a person reads it, with the system's separators: "BANK\modem-line" is "BANK/modem-line".
QString shownPortDevice(std::string_view stored)
{
    return stored.empty() ? QString() : ui::realPath(stored);
}

/// What a person typed as PortDevice, stored as the settings store paths: one relative to the installation with
/// backslashes, an absolute one as it stands.
std::string storedPortDevice(const QString& shown)
{
    const QString path = shown.trimmed();
    if (path.isEmpty())
        return {};
    std::string stored = ui::storedPath(path);
    // The test looks at the path as storedPath returned it, not as typed: "lines/ttyA" is stored
    // as "lines\ttyA", while "/dev/ttyUSB1" keeps its slashes.
    if (!stored.starts_with('/'))
        std::ranges::replace(stored, '/', '\\');
    return stored;
}

// Edits the caller's record through a reference, so the record must outlive the dialog. Most
// widgets are made by the member initialisers and get their parent when they are laid out; the
// five combo boxes exist only after makeSerialPage has run.
class ModemDialog : public QDialog {
public:
    explicit ModemDialog(core::SimpleRecord& record) : QDialog(ui::dialogParent()), record_(record)
    {
        setObjectName("TModemDialog");
        setWindowTitle("Настройка модема");
        // The list must be filled before load(), which looks up the stored driver name in it.
        for (const std::string& name : tapi::listModems(record.asString("DevName")))
            modemList_->addItem(QString::fromStdString(name));
        const bool haveModems = modemList_->count() > 0;
        connectionSetup_->setEnabled(haveModems);
        modemSetup_->setEnabled(haveModems);

        pages_->addTab(makeSerialPage(), "Прямой COM-порт");
        pages_->addTab(makeDriverPage(), "Драйвер Windows");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pages_);
        layout->addLayout(makeBottom());
        // Needs the pages, since it fills the combo boxes. It runs before the connections below,
        // so restoring the tab and the list row sets off no handler; the synchronise() that closes
        // the constructor makes up for that.
        load();

        connect(pages_, &QTabWidget::currentChanged, this, [this] { synchronise(); });
        // The clicked signal comes from a click and not from setChecked, so synchronise can set
        // the box without coming back here. Unticking does not change usePage_: on the page in use
        // the box is simply ticked again, and the mode moves only when the box is ticked on the
        // other page.
        connect(useInSession_, &QCheckBox::clicked, this, [this](bool checked) {
            if (checked)
                usePage_ = pages_->currentIndex();
            synchronise();
        });
        // The row is -1 when nothing is selected, and then the name is cleared, which trySave
        // refuses in driver mode.
        connect(modemList_, &QListWidget::currentRowChanged, this,
                [this](int row) { devName_->setText(row >= 0 ? modemList_->item(row)->text() : QString()); });
        connect(connectionSetup_, &QPushButton::clicked, this, [] {
            wxf::wxfShowMessage("Номер набирает сам модем: префиксы и тональный набор задаются в номере телефона."_dos);
        });
        connect(modemSetup_, &QPushButton::clicked, this, [] {
            wxf::wxfShowMessage("Модем настраивается строкой инициализации на странице \"Прямой COM-порт\"."_dos);
        });
        connect(about_, &QToolButton::clicked, this, [] {
            wxf::wxfShowMessage("Модемы этого компьютера: последовательные порты USB и те, что названы в настройках. "
                                "Номер набирается командами AT, данные идут через тот же порт."_dos);
        });
        synchronise();
    }

private:
    QWidget* makeSerialPage()
    {
        QStringList ports;
        for (int port = 1; port <= kComPorts; ++port)
            ports << QString("COM%1").arg(port);
        port_ = choice(ports);
        speed_ = choice(kSpeeds);
        dataBits_ = choice({"7", "8"});
        parity_ = choice({"NONE", "EVEN", "ODD"});
        stopBits_ = choice({"1", "2"});
        // Five digits as the form has them, so that a value out of range is seen and refused, not cut short.
        packetSize_->setObjectName("tsize");
        // The validator also lets the field be empty; that is stored as 0, which readLineSettings
        // replaces with the default size.
        packetSize_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), packetSize_));

        auto* line = new QFormLayout;
        line->addRow("Порт", port_);
        // The tests find this field by its object name, as they do the packet size.
        device_->setObjectName("tdevice");
        device_->setPlaceholderText("вместо COM-порта");
        device_->setToolTip("USB-порт или псевдотерминал вместо COM-порта, например /dev/ttyUSB0. "
                            "Относительный путь отсчитывается от папки установки.");
        device_->setClearButtonEnabled(true);
        constexpr int kDeviceColumns = 26;  // room for "/dev/serial/by-id/..." to start readably
        device_->setMinimumWidth(device_->fontMetrics().averageCharWidth() * kDeviceColumns);
        // Connected before load() on purpose of order: when load() fills in a stored device, this
        // handler already turns the COM list off. Blanks alone count as no device.
        connect(device_, &QLineEdit::textChanged, this,
                [this](const QString& device) { port_->setEnabled(device.trimmed().isEmpty()); });
        line->addRow("Устройство", device_);
        line->addRow("Скорость", speed_);
        line->addRow("Биты данных", dataBits_);
        line->addRow("Четность", parity_);
        line->addRow("Стоп-биты", stopBits_);
        line->addRow("Размер пакета", packetSize_);

        auto* flow = new QGroupBox(" Контроль передачи ");
        auto* flowLayout = new QVBoxLayout(flow);
        for (QCheckBox* box : flow_)
            flowLayout->addWidget(box);

        auto* commands = new QFormLayout;
        commands->addRow("Инициализация", init_);
        commands->addRow("Префикс команды", prefix_);
        commands->addRow("Суффикс команды", suffix_);
        commands->addRow("Набор номера", dial_);
        commands->addRow("Положительный ответ", ok_);
        commands->addRow("Префикс", phonePrefix_);

        auto* right = new QVBoxLayout;
        right->addWidget(flow);
        right->addLayout(commands);
        auto* page = new QWidget;
        auto* layout = new QHBoxLayout(page);
        layout->addLayout(line);
        layout->addLayout(right, 1);
        return page;
    }

    QWidget* makeDriverPage()
    {
        // The name can come from the record or from the list but not from typing. A stored name
        // may therefore be absent from the list, which trySave checks.
        devName_->setReadOnly(true);
        about_->setAutoRaise(true);
        about_->setText("?");
        about_->setToolTip("О модемах этого компьютера");
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel("Список установленных драйверов"), 1);
        top->addWidget(about_);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(connectionSetup_);
        buttons->addWidget(modemSetup_);
        buttons->addStretch();

        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(top);
        layout->addWidget(modemList_);
        layout->addWidget(new QLabel("Выбранный драйвер"));
        layout->addWidget(devName_);
        layout->addLayout(buttons);
        return page;
    }

    QLayout* makeBottom()
    {
        auto* save = new QPushButton(ui::icon("save"), "Сохранить");
        save->setDefault(true);
        auto* cancel = new QPushButton(ui::icon("close"), "Отменить");
        // Goes to trySave and not straight to accept, so that a refused value keeps the dialog
        // open.
        connect(save, &QPushButton::clicked, this, [this] { trySave(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* layout = new QHBoxLayout;
        // Placed below the tabs, since it speaks for whichever page is visible.
        layout->addWidget(useInSession_);
        layout->addStretch();
        layout->addWidget(save);
        layout->addWidget(cancel);
        return layout;
    }

    QString text(std::string_view key, std::string_view fallback) const
    {
        return ui::toQString(record_.getStrField(key, fallback));
    }

    void load()
    {
        // Supplies the values that readLineSettings falls back on, so a missing key looks in the
        // form as it would act in a run.
        const LineSettings defaults;
        select(speed_, text("Baud", std::to_string(defaults.baud)));
        select(dataBits_, text("DataBit", "8"));
        select(parity_, text("Parity", "NONE"));
        select(stopBits_, text("StopBit", "1"));
        packetSize_->setText(QString::number(record_.asInt("PackSize", kDefaultPacketSize)));
        // Port counts from zero: a stored 2 is shown as COM3.
        select(port_, QString("COM%1").arg(record_.asInt("Port", 0) + 1));
        device_->setText(shownPortDevice(record_.getStrField("PortDevice", "")));
        const int flow = record_.asInt("FlowControl", 0);
        // Box i stands for bit i, so a stored 5 ticks the first and the third.
        for (std::size_t i = 0; i < flow_.size(); ++i)
            flow_[i]->setChecked((flow & (1 << i)) != 0);
        init_->setText(text("iniString", defaults.initString));
        prefix_->setText(text("comPrefix", defaults.commandPrefix));
        suffix_->setText(text("comSuffix", defaults.commandSuffix));
        dial_->setText(text("DialString", defaults.dialString));
        ok_->setText(text("OkResponce", defaults.okReply));
        phonePrefix_->setText(text("phonePrefix", ""));
        // Any value other than 1 opens the serial page.
        usePage_ = record_.asInt("useDrv", kSerialPage) == kDriverPage ? kDriverPage : kSerialPage;
        devName_->setText(text("DevName", ""));
        // Without an exact match the field still shows the stored name while this leaves the list
        // selection alone.
        const auto found = modemList_->findItems(devName_->text(), Qt::MatchExactly);
        if (!found.isEmpty())
            modemList_->setCurrentItem(found.front());
        pages_->setCurrentIndex(usePage_);
    }

    // Derives the check box from the visible tab and usePage_, so it must run after either
    // changes.
    void synchronise()
    {
        useInSession_->setChecked(pages_->currentIndex() == usePage_);
        // The order of the conditions matters: exchange comes last, so the one hint is used up
        // only when the driver page is open and the list is empty.
        if (pages_->currentIndex() == kDriverPage && modemList_->count() == 0 &&
            std::exchange(firstDriverPageVisit, false)) {
            wxf::wxfShowMessage("На Вашем компьютере не установлено ни одного драйвера модема. Используйте "
                                "'Панель управления' для инсталляции драйвера."_dos);
        }
    }

    void trySave()
    {
        // The driver is checked only if its page is the one chosen for sessions, whichever tab is
        // visible. The packet size below is checked in both cases, as checkLineParams does.
        if (usePage_ == kDriverPage) {
            if (devName_->text().isEmpty())
                return wxf::wxfErrorMessage("Не выбран драйвер"_dos);
            if (modemList_->findItems(devName_->text(), Qt::MatchExactly).isEmpty())
                return wxf::wxfErrorMessage("Выбранного драйвера нет в списке"_dos);
        }
        // With at most five digits the conversion cannot overflow, and an empty field counts as 0.
        if (packetSize_->text().toInt() > kLargestPacketSize) {
            packetSize_->setFocus();
            packetSize_->selectAll();
            return wxf::wxfErrorMessage("Размер пакета должен быть от 0 до 2048"_dos);
        }
        // Comes after every check, so a refused save leaves the record untouched.
        store();
        accept();
    }

    void store()
    {
        const auto put = [this](std::string_view key, const QString& value) { record_.add(key, ui::toDos(value)); };
        put("Baud", speed_->currentText());
        put("DataBit", dataBits_->currentText());
        put("Parity", parity_->currentText());
        put("StopBit", stopBits_->currentText());
        record_.add("PackSize", packetSize_->text().toInt());
        // Skips the three letters of "COM": "COM3" gives 3 and is stored as 2. With no text the
        // result would be -1, which max raises to 0.
        record_.add("Port", std::max(0, port_->currentText().mid(3).toInt() - 1));
        // A path that was not changed is kept as it was stored.
        if (device_->text() != shownPortDevice(record_.getStrField("PortDevice", "")))
            record_.add("PortDevice", storedPortDevice(device_->text()));
        // The reverse of load(): all three boxes ticked give 1 + 2 + 4 = 7.
        int flow = 0;
        for (std::size_t i = 0; i < flow_.size(); ++i)
            flow |= flow_[i]->isChecked() ? 1 << i : 0;
        record_.add("FlowControl", flow);
        put("iniString", init_->text());
        put("comPrefix", prefix_->text());
        put("comSuffix", suffix_->text());
        put("DialString", dial_->text());
        put("OkResponce", ok_->text());
        put("phonePrefix", phonePrefix_->text());
        // Stores the page chosen with the check box, not the tab that happens to be open.
        record_.add("useDrv", usePage_);
        put("DevName", devName_->text());
    }

    core::SimpleRecord& record_;
    // The page that sessions will use; it changes on a tick of the check box, never on a mere
    // change of tab.
    int usePage_ = kSerialPage;
    QTabWidget* pages_ = new QTabWidget;
    QComboBox* port_ = nullptr;
    QComboBox* speed_ = nullptr;
    QComboBox* dataBits_ = nullptr;
    QComboBox* parity_ = nullptr;
    QComboBox* stopBits_ = nullptr;
    QLineEdit* device_ = new QLineEdit;
    QLineEdit* packetSize_ = new QLineEdit;
    // The order is part of the stored format: positions 0, 1 and 2 are the bits kXonXoff, kRtsCts
    // and kDtrDsr.
    std::array<QCheckBox*, 3> flow_{new QCheckBox("Программный контроль ( XON / XOFF )"),
                                    new QCheckBox("Аппаратный контроль ( CTS / RTS )"),
                                    new QCheckBox("Сигнал готовности ( DTR / DSR )")};
    QLineEdit* init_ = new QLineEdit;
    QLineEdit* prefix_ = new QLineEdit;
    QLineEdit* suffix_ = new QLineEdit;
    QLineEdit* dial_ = new QLineEdit;
    QLineEdit* ok_ = new QLineEdit;
    QLineEdit* phonePrefix_ = new QLineEdit;
    QListWidget* modemList_ = new QListWidget;
    // This text, not the selected row, is what gets checked and stored as DevName.
    QLineEdit* devName_ = new QLineEdit;
    QPushButton* connectionSetup_ = new QPushButton("Настройка соединения");
    QPushButton* modemSetup_ = new QPushButton("Настройка модема");
    QToolButton* about_ = new QToolButton;
    QCheckBox* useInSession_ = new QCheckBox("Использовать в сеансе связи");
};

}  // namespace

void showModemDialog()
{
    core::TaskINI* user = account::getZBR_INIT();
    if (!user) {
        wxf::wxfErrorMessage("Ошибка чтения настроек"_dos);
        return;
    }
    // The dialog works on the record inside the user's settings, so an accepted dialog has already
    // changed them in memory before saveSettings is called. A failed write is reported after the
    // dialog has closed.
    ModemDialog dialog(user->setRec(kSettingsSection));
    if (dialog.exec() == QDialog::Accepted) {
        user->setModified();
        if (!account::saveSettings())
            wxf::wxfErrorMessage("Ошибка записи настроек"_dos);
    }
}

}  // namespace dialink
