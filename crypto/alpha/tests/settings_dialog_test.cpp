/*
 * Drives the module's settings dialog and the windows that it opens, and compares saved settings,
 * files, boxes and queued letters with what was entered. A test adds steps to `script`, then calls
 * open, which returns once the dialog has closed. Steps are used in the order in which windows
 * open: a click in the first step may run several later ones before it returns. Signatures are
 * records of the section KeyMP, the director first and the accountant second. The fixtures for
 * import, requests and planned key changes derive from SettingsDialog and write mespro.ini before
 * the dialog opens.
 */
#include "account/queue_row.h"
#include "account/user.h"
#include "account/user_lock.h"
#include "crypto/alpha/certificates/stores.h"
#include "crypto/alpha/tests/certificate_user.h"
#include "crypto/providers/shared/dialogs/tests/support/settings_dialog_fixture.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/authority.h"
#include "platform/certs/keys.h"
#include "platform/certs/request.h"
#include "platform/os/file_system.h"
#include "platform/printing/pdf_capture.h"
#include "platform/ui/desktop.h"
#include "platform/ui/help.h"
#include "tests/support/folder_syncs/folder_syncs.h"
#include "tests/support/full_disk.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/qt/windows.h"
#include "tests/support/second_process.h"
#include "tests/support/user/settings_lock.h"
#include "view/host.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace sealalpha {
namespace {

using test::clickButton;
using test::fieldOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// The title of the group that holds the control.
QString groupOf(const QWidget& control)
{
    // Climbs from the direct parent upwards, so the innermost of nested groups wins. A control
    // outside every group gives an empty title.
    for (const QWidget* above = control.parentWidget(); above; above = above->parentWidget()) {
        if (const auto* group = qobject_cast<const QGroupBox*>(above))
            return group->title();
    }
    return {};
}

// Adds this module's setting names and its question box to the shared dialog fixture. The other
// fixtures below derive from it, so a change here reaches their tests too.
class SettingsDialog : public test::SettingsDialogTest<CertificateUser> {
protected:
    SettingsDialog() { wxf::setMainModule("frontdesk.dll"); }

    /// Name and role of each saved signature.
    [[nodiscard]] test::Texts savedSignatures() const
    {
        // Each signature comes back as its name and role joined by a bar, for example
        // "Директор|8".
        return SettingsDialogTest::savedSignatures("KeyMP", {"IdentRSA", "StatRSA"});
    }

    /// The module's own question, which offers "Да" and "Отмена" and no "Нет"; the step presses one of them.
    static test::ModalScript::Step confirmation(const QString& question, const QString& answer)
    {
        // Both texts are captured by value, because the step runs long after this function has
        // returned.
        return [question, answer](QWidget& box) {
            EXPECT_EQ(box.objectName(), "confirmation");
            EXPECT_THAT(test::labelsOf(box).toStdString(), HasSubstr(question.toStdString()));
            QStringList buttons;
            // Only visible buttons count, as the box may own buttons that it does not show.
            for (const QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
                if (button->isVisible())
                    buttons << button->text();
            }
            // Sorted so that the comparison does not depend on the order in which the buttons were
            // created.
            buttons.sort();
            EXPECT_EQ(buttons.join('|'), "Да|Отмена");
            test::saveScreenshot(box, "sealalpha-confirmation");
            clickButton(box, answer);
        };
    }
};

TEST_F(SettingsDialog, ShowsEachSignaturesCertificateAndSavesItsRole)
{
    script.then([this](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Кодирование");
        EXPECT_EQ(fieldOf(dialog, "edCN"), "Иванов Иван Петрович");
        EXPECT_EQ(fieldOf(dialog, "Edit1"), "cert.pem");
        // Folders are shown as the system spells them; the settings keep "mespro\bank\".
        EXPECT_EQ(fieldOf(dialog, "edDirBankCert").toStdString(), folder.path("mespro/bank/"));
        EXPECT_EQ(fieldOf(dialog, "Edit3").toStdString(), platform::toUtf8(director.carrier));
        EXPECT_EQ(fieldOf(dialog, "edBankCert"), "bank.pem");
        // Nothing has been changed yet. Once a role is changed at the end of this step, the same
        // button has to work.
        EXPECT_FALSE(test::findButton(dialog, "Запомнить")->isEnabled());
        // Titles are compared exactly, including the blanks that surround some of them.
        for (const auto& [edit, group] : {std::pair{"Edit1", "Текущий сертификат"},
                                          {"edCN", "Параметры"},
                                          {"edDateEnd", "Параметры"},
                                          {"Edit3", " Каталог ключевого носителя "},
                                          {"edDirCert", " Каталог сертификатов пользователя "},
                                          {"edBankCert", " Сертификаты банка "}})
            EXPECT_EQ(groupOf(*dialog.findChild<QLineEdit*>(edit)), group) << edit;
        EXPECT_THAT(test::labelsOf(dialog).toStdString(),
                    HasSubstr("Начало периода действия \n(по Московскому времени)\n"
                              "Конец периода действия (по \nМосковскому времени)"));
        test::saveScreenshot(dialog, "sealalpha-settings");

        // Index 1 is the accountant. The fields must follow the selection before the role is
        // changed, or the wrong signature would get it.
        test::selectSignature(dialog, 1);
        EXPECT_EQ(fieldOf(dialog, "edCN"), "Петрова Анна");
        clickButton(dialog, "Подпись оператора");
        clickButton(dialog, "Запомнить");
    });
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
    // Only the accountant's role has moved, from 4 to 2; the director keeps 8.
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|8", "Бухгалтер|2"));
}

TEST_F(SettingsDialog, ViewsTheSignaturesTheBanksAndAnAuthoritysCertificateInTheViewer)
{
    // Joins the certificate fields into one text, so that a single comparison tells whether the
    // dialog now shows another certificate.
    const auto parameters = [](QWidget& dialog) {
        QStringList texts;
        for (const char* edit : {"edCN", "edTitle", "edDateBegin", "edDateEnd"})
            texts << fieldOf(dialog, edit);
        return texts.join('|');
    };
    const auto viewer = [](const std::function<void(const QString& subject, const QString& issuer)>& look) {
        // `look` is copied into the step, since the parameter is a reference that ends with the
        // call.
        return [look](QWidget& window) {
            EXPECT_EQ(window.objectName(), "TfViewCert");
            test::saveScreenshot(window, "sealalpha-viewer");
            look(window.findChild<QPlainTextEdit*>("mSubject")->toPlainText(),
                 window.findChild<QPlainTextEdit*>("mIssuer")->toPlainText());
            clickButton(window, "Выход");
        };
    };
    script
        .then([&](QWidget& dialog) {
            const QString shown = parameters(dialog);
            EXPECT_THAT(shown.toStdString(), HasSubstr("Иванов Иван Петрович"));
            // Each click returns only when its viewer has been closed by a later step; the third
            // one opens a file choice before its viewer. After each of them the dialog must still
            // show the director's certificate, not the one just viewed.
            for (const char* button : {"sbUserCert", "sbBankCert", "bCACert"}) {
                dialog.findChild<QPushButton*>(button)->click();
                EXPECT_EQ(parameters(dialog), shown) << button;
            }
            test::pressKey(Qt::Key_Escape);
        })
        .then(viewer([](const QString& subject, const QString&) {
            EXPECT_THAT(subject.toStdString(), HasSubstr("CN=Иванов Иван Петрович"));
        }))
        .then(viewer([](const QString& subject, const QString&) {
            EXPECT_THAT(subject.toStdString(), HasSubstr("CN=Учебный банк"));
        }))
        .then([&](QWidget& choice) {
            EXPECT_EQ(choice.windowTitle(), "Выбор сертификата авторитета");
            test::typeText(QString::fromStdString(pki.authority().certificateFile) + "\n");
        })
        .then(viewer([](const QString& subject, const QString& issuer) {
            EXPECT_FALSE(subject.isEmpty());
            EXPECT_EQ(subject, issuer);  // the authority vouches for itself
        }));
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(SettingsDialog, RegistersATypedCarrierOfTheInstallationRelativeToIt)
{
    // Given without a final separator, as on the command line, the installation folder ends in a backslash.
    std::string installation = folder.path();
    installation.pop_back();
    account::setDefaultPath(platform::dosFromUtf8(installation));
    // The cashier's carrier is made elsewhere and then copied into the installation, so that there
    // is a folder whose path can be stored relative to it.
    const test::Party cashier = pki.enrol("cashier", "Кассир");
    const std::string carrier = folder.path("mespro/Кассир");
    // Copies the files of the top folder only. Names come in the DOS code page and are turned into
    // UTF-8 for the test's own folder.
    for (const platform::FileInfo& file : platform::listFolder(cashier.carrier)) {
        if (!file.isFolder)
            folder.write("mespro/Кассир/" + platform::toUtf8(file.name),
                         *platform::readFile(cashier.carrier + file.name));
    }
    script
        .then([&](QWidget& dialog) {
            // This click comes back after the key, folder and card windows have closed, so the two
            // checks below see the folders that were chosen in them.
            clickButton(dialog, "Регистрация подписи");
            EXPECT_EQ(fieldOf(dialog, "Edit3").toStdString(), carrier + "/");
            EXPECT_EQ(fieldOf(dialog, "edDirCert").toStdString(), carrier + "/");
            clickButton(dialog, "Запомнить");
        })
        .then([&](QWidget& key) {
            key.findChild<QLineEdit*>("edName")->setText("Кассир");
            key.findChild<QLineEdit*>("edNewPsw")->setText(QString::fromStdString(platform::toUtf8(cashier.password)));
            key.findChild<QLineEdit*>("edRepPsw")->setText(QString::fromStdString(platform::toUtf8(cashier.password)));
            clickButton(key, "Ввод");
        })
        .then([&](QWidget& folders) {
            // The proposal follows from the name typed before: the folder of that name, with cert/
            // below it for the certificates.
            EXPECT_EQ(folders.findChild<QLineEdit*>("dirEdit")->text().toStdString(), carrier);
            EXPECT_EQ(folders.findChild<QLineEdit*>("dirCert")->text().toStdString(), carrier + "/cert/");
            clickButton(folders, "Каталог на жестком диске");
            // Both folders are entered without a final separator, which the dialog has to add by
            // itself.
            for (const char* edit : {"dirEdit", "dirCert"})
                folders.findChild<QLineEdit*>(edit)->setText(QString::fromStdString(carrier));
            clickButton(folders, "Выбор");
        })
        .then([](QWidget& card) { clickButton(card, "Отменить"); });
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
    const core::SimpleTask settings = saved();
    // The third record, after the director and the accountant. It is there although the
    // registration card was cancelled.
    const core::SimpleRecord& registered = *settings.section("KeyMP").at(2);
    EXPECT_EQ(registered.asString("IdentRSA"), "Кассир"_dos);
    // The installation folder is cut from the front and the separators become backslashes, so the
    // path ending in mespro/Кассир is stored as mespro\Кассир\.
    EXPECT_EQ(registered.asString("KeyPath"), "mespro\\Кассир\\"_dos);
    EXPECT_EQ(registered.asString("CertPath"), "mespro\\Кассир\\"_dos);
}

TEST_F(SettingsDialog, PrintsTheBanksCertificateOnTheBanksForm)
{
    // A fresh installation needs this form put in before the dialog opens; the button for printing
    // is expected to be enabled then.
    installForm("bankcert");
    const std::string pdf = folder.path("bank.pdf");
    // Catches the printout in the file as long as it lives, so it has to exist before the dialog
    // prints.
    const printing::PdfCapture capture(pdf);
    script.then([](QWidget& dialog) {
        auto* print = dialog.findChild<QPushButton*>("sbPrintBank");
        ASSERT_TRUE(print->isEnabled());
        print->click();
        test::pressKey(Qt::Key_Escape);
    });
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
    const auto pages = test::pdfTexts(pdf);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_THAT(pages[0], HasSubstr("СЕРТИФИКАТ БАНКА Банк: Учебный банк"));
    EXPECT_THAT(pages[0], HasSubstr(platform::certs::Certificate::readFile(bank.certificateFile)->fingerprint()));
    // The dialog shows the director's certificate all the while, and it is the bank's that must be
    // printed.
    EXPECT_THAT(pages[0], Not(HasSubstr("Иванов")));
    // No text file of the certificate may be left in the user's folder after printing.
    EXPECT_FALSE(folder.exists(kUser + "mespcert.txt"));
    // The print dialog proposes a printout to a file under the document's own name.
    EXPECT_EQ(test::pdfTitle(pdf), "Сертификат");
}

TEST_F(SettingsDialog, AsksForItsHelpTopicAndItsLogoOpensTheLibrarysPage)
{
    std::vector<int> topics;
    // This viewer and the desktop override below take the place of real help and a real browser,
    // and note what was asked for.
    ui::setHelpViewer([&](int topic) { topics.push_back(topic); });
    std::vector<std::string> opened;
    const ui::DesktopOverride desktop([&](const QString& target, ui::DesktopVerb) {
        opened.push_back(target.toStdString());
        return true;
    });
    script.then([](QWidget& dialog) {
        // The focus is put inside the dialog first, so that F1 is pressed on one of its controls.
        dialog.findChild<QTreeWidget*>("lv")->setFocus();
        test::pressKey(Qt::Key_F1);
        dialog.findChild<QAbstractButton*>("Image1")->click();
        test::pressKey(Qt::Key_Escape);
    });
    open();
    // The viewer is set by a free function and refers to the local list, so it has to be taken out
    // before the list goes. The desktop override is an object and ends with the test.
    ui::setHelpViewer({});
    EXPECT_THAT(topics, ElementsAre(231));
    EXPECT_THAT(opened, ElementsAre("https://www.openssl.org/"));
}

TEST_F(SettingsDialog, ForgetsADeletedSignatureWhenClosedWithEscape)
{
    // The whole text of the file is compared at the end, so any write at all would show.
    const std::string before = folder.read(kUser + "zbr.ini");
    script.then([](QWidget& dialog) {
        clickButton(dialog, "Удаление подписи");
        EXPECT_EQ(dialog.findChild<QTreeWidget*>("lv")->topLevelItemCount(), 1);
        // The deletion counts as a change that could be saved. It is therefore the Escape below
        // that throws it away.
        EXPECT_TRUE(test::findButton(dialog, "Запомнить")->isEnabled());
        // No signature is shown in place of the deleted one, and none can be deleted before one is chosen.
        EXPECT_EQ(fieldOf(dialog, "edCN"), "");
        EXPECT_EQ(fieldOf(dialog, "Edit3"), "");
        EXPECT_FALSE(test::findButton(dialog, "Удаление подписи")->isEnabled());
        test::pressKey(Qt::Key_Escape);
    });
    open();
    EXPECT_EQ(folder.read(kUser + "zbr.ini"), before);
}

TEST_F(SettingsDialog, CreatesASignatureInTheOwnersFolderAndRefusesItsNameTwice)
{
    writeText(kData + "mespro.ini", "[MESPRO]\nNAME = ECR3410\nMODE = ADMIN\n");
    // Makes a step that fills in the key window for the given owner. The test uses it three times,
    // for one name that is accepted and two that are refused.
    const auto typeKey = [](const QString& owner) {
        return [owner](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Параметры ключа");
            dialog.findChild<QLineEdit*>("edName")->setText(owner);
            dialog.findChild<QLineEdit*>("edNewPsw")->setText("пароль1");
            dialog.findChild<QLineEdit*>("edRepPsw")->setText("пароль1");
            clickButton(dialog, "Ввод");
        };
    };
    boxes.answers = {1, 1};  // make the key folder and the certificate folder
    script
        .then([&](QWidget& dialog) {
            // The first click runs the name, folder, card and confirmation windows. The second
            // click and the registration each get no further than the name window: "Директор" is
            // an old signature, and "Сидоров Петр Ильич" is the one just made, which must count as
            // taken before it is saved.
            clickButton(dialog, "Создать подпись");
            clickButton(dialog, "Создать подпись");
            clickButton(dialog, "Регистрация подписи");
            clickButton(dialog, "Запомнить");
        })
        .then(typeKey("Сидоров Петр Ильич"))
        .then([this](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Выбор директории ключей");
            // The folder is named after the owner, with the surname in full and initials for the
            // rest: Сидоров Петр Ильич becomes СидоровПИ.
            EXPECT_EQ(dialog.findChild<QLineEdit*>("dirEdit")->text().toStdString(), folder.path("mespro/СидоровПИ"));
            test::saveScreenshot(dialog, "sealalpha-key-folders");
            clickButton(dialog, "Каталог на жестком диске");
            // As browsing gives them; the settings keep them relative, with backslashes.
            dialog.findChild<QLineEdit*>("dirEdit")->setText(QString::fromStdString(folder.path("mespro/СидоровПИ")));
            dialog.findChild<QLineEdit*>("dirCert")->setText(
                QString::fromStdString(folder.path("mespro/СидоровПИ/cert")));
            clickButton(dialog, "Выбор");
        })
        .then([](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Карточка регистрации открытого ключа");
            EXPECT_EQ(dialog.findChild<QLineEdit*>("edFIO")->text(), "Сидоров Петр Ильич");
            dialog.findChild<QLineEdit*>("edPNum")->setText("45 01 123456");
            // Quotes and an ampersand must come back unchanged from the settings file.
            dialog.findChild<QLineEdit*>("mPVidan")->setText("ОВД \"Химки\" & Co");
            test::saveScreenshot(dialog, "sealalpha-card");
            clickButton(dialog, "Сохранить");
        })
        .then(confirmation("Создать запрос на сертификат ?", "Отмена"))
        .then(typeKey("Директор"))
        .then(typeKey("Сидоров Петр Ильич"));
    open();

    EXPECT_THAT(boxes.errors, ElementsAre("Дублирование имени ключа", "Дублирование имени ключа"));
    // The new signature has role 0, as none was chosen for it. The two refused names left no
    // records.
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|8", "Бухгалтер|4", "Сидоров Петр Ильич|0"));
    const core::SimpleTask settings = saved();
    const core::SimpleRecord& created = *settings.section("KeyMP").at(2);
    EXPECT_EQ(created.asString("KeyPath"), "mespro\\СидоровПИ\\"_dos);
    EXPECT_EQ(created.asString("CertPath"), "mespro\\СидоровПИ\\cert\\"_dos);
    EXPECT_EQ(created.asString("PNum"), "45 01 123456");
    EXPECT_EQ(created.asString("PVidan"), "ОВД \"Химки\" & Co"_dos);
    EXPECT_EQ(created.asString("PDate"), ".  .");  // no date: "  .  .    ", whose outer blanks the file drops
    // Opening the folder with the typed password shows that a key was really made there, beyond
    // the record in the settings.
    const auto keys =
        platform::certs::Keys::load(platform::dosFromUtf8(folder.path("mespro/СидоровПИ/")), "пароль1"_dos);
    ASSERT_TRUE(keys) << platform::certs::number(keys.code());
    EXPECT_EQ(keys->infos().size(), 1U);
}

TEST_F(SettingsDialog, TakesThePassportDateAsADateOrNone)
{
    setSetting("KeyMP", "PDate", "07.05.2001");
    // Wraps a change of the date into a step for the card. The change is copied, because the step
    // runs after this call has ended.
    const auto card = [](const std::function<void(QDateEdit&)>& change) {
        return [change](QWidget& dialog) {
            auto* date = dialog.findChild<QDateEdit*>("dePDate");
            ASSERT_NE(date, nullptr);
            change(*date);
            test::saveScreenshot(dialog, "sealalpha-card-date");
            clickButton(dialog, "Сохранить");
        };
    };
    // Three rounds in sequence, each opening the card on what the last one saved: 07.05.2001 is
    // only read and must stay, then 15.03.2010 is set, then the date is deleted.
    for (const auto& [change, stored] : std::initializer_list<std::pair<std::function<void(QDateEdit&)>, std::string>>{
             {[](QDateEdit& date) { EXPECT_EQ(date.date(), QDate(2001, 5, 7)); }, "07.05.2001"},
             {[](QDateEdit& date) { date.setDate(QDate(2010, 3, 15)); }, "15.03.2010"},
             {[](QDateEdit& date) {
                  // The key goes to the control that has the focus, so the date field needs it
                  // before Delete is pressed.
                  date.setFocus();
                  test::pressKey(Qt::Key_Delete);
              },
              ".  ."},  // "  .  .    ", whose outer blanks the file drops
         }) {
        script
            .then([](QWidget& dialog) {
                // The click returns once the card has been saved, but that alone does not write
                // the settings; the button after it does.
                dialog.findChild<QPushButton*>("sbCard")->click();
                clickButton(dialog, "Запомнить");
            })
            .then(card(change));
        open();
        EXPECT_EQ(saved().record("KeyMP").asString("PDate"), stored);
    }
}

TEST_F(SettingsDialog, ChangesTheSelectedSignaturesPassword)
{
    script
        .then([](QWidget& dialog) {
            clickButton(dialog, "Смена пароля подписи");
            // The dialog is left without saving. The new password holds all the same, because it
            // is changed on the carrier and not in the settings.
            test::pressKey(Qt::Key_Escape);
        })
        .then([&](QWidget& dialog) {
            dialog.findChild<QLineEdit*>("edOldPsw")->setText(QString::fromStdString(director.password));
            dialog.findChild<QLineEdit*>("edNewPsw")->setText("новый пароль");
            dialog.findChild<QLineEdit*>("edRepPsw")->setText("новый пароль");
            test::saveScreenshot(dialog, "sealalpha-key-password");
            clickButton(dialog, "Ввод");
        });
    open();
    EXPECT_THAT(boxes.messages, ElementsAre("Пароль успешно изменен."));
    // Only the new password can open the carrier here; the count then shows that its one key is
    // still there.
    const auto keys = platform::certs::Keys::load(director.carrier, "новый пароль"_dos);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->infos().size(), 1U);
}

TEST_F(SettingsDialog, MakesAReserveCopyOfTheSelectedSignaturesCarrier)
{
    const QString reserve = QString::fromStdString(folder.path("reserve"));
    boxes.answers = {1};  // make the folder
    script
        .then([](QWidget& dialog) {
            clickButton(dialog, "Резервное копирование");
            test::pressKey(Qt::Key_Escape);
        })
        .then([&](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Выбор директории резервных ключей");
            // This is the folder window without its field for certificates: a reserve copy has a
            // single target.
            EXPECT_EQ(dialog.findChild<QLineEdit*>("dirCert"), nullptr);
            clickButton(dialog, "Каталог на жестком диске");
            dialog.findChild<QLineEdit*>("dirEdit")->setText(reserve);
            clickButton(dialog, "Выбор");
        });
    open();
    EXPECT_THAT(boxes.messages, ElementsAre("Резервное копирование выполнено успешно."));
    // Reads the key from the reserve under the director's password and matches it with the
    // director's certificate, so a copy with the wrong key would fail.
    EXPECT_EQ(platform::certs::checkKeyCertificate(platform::dosFromUtf8(reserve.toStdString()), director.password,
                                                   director.certificateFile),
              platform::certs::Code::Ok);
}

struct FloppyCase {
    const char* signature;  ///< UTF-8
    const char* floppy;     ///< the folder that stands for the floppy, below the test's folder
    bool floppySubfolders;  ///< LDIR, under which the floppy of the key-folder dialog names a folder of its own
};

// GoogleTest finds this function by its name and uses it to describe the parameter. Without it a
// failure would list the bytes of the struct.
void PrintTo(const FloppyCase& floppyCase, std::ostream* out)
{
    *out << floppyCase.signature << (floppyCase.floppySubfolders ? " with LDIR" : "");
}

/// A signature whose keys are lost but for the reserve copy on a floppy, which is all it signs with from then on.
class FloppyReserve : public SettingsDialog, public testing::WithParamInterface<FloppyCase> {
protected:
    FloppyReserve()
    {
        // The parameter can be read in the constructor because GoogleTest sets it before it builds
        // the fixture.
        if (GetParam().floppySubfolders)
            writeText(kData + "mespro.ini", "[MESPRO]\nLDIR = YES\n");
        ::setenv("DESK_FLOPPY_FOLDER", folder.path(GetParam().floppy).c_str(), 1);
    }
    ~FloppyReserve() override { ::unsetenv("DESK_FLOPPY_FOLDER"); }

    // The settings and the signing entry take the name in the DOS code page, while file names and
    // window texts use the UTF-8 of the parameter.
    const std::string name = platform::dosFromUtf8(GetParam().signature);
    const test::Party owner = pki.enrol("floppy-owner", GetParam().signature);
};

// Goes through the whole life of a reserve: the owner's carrier is copied to the floppy, the
// carrier and its settings are removed, the floppy is registered as a signature, and a document
// signed with it is checked as the bank would.
TEST_P(FloppyReserve, IsCopiedRegisteredAndSignedWith)
{
    // The bank knows the certificate, which stays when the keys are lost.
    test::Party known = owner;
    // Copied now, since the carrier that holds this certificate is deleted further down. `known`
    // then names the copy.
    known.certificateFile = folder.write("certificates/owner.pem", *platform::readFile(owner.certificateFile));
    // The signature is the user's only one, so that the practice's own "Бухгалтер" does not stand in its way.
    core::SimpleSection& signatures = *account::getZBR_INIT()->get("KeyMP");
    // The reference leads to the live settings, so the dialog sees these changes as soon as it
    // opens.
    signatures.clear();
    signatures.add({{"IdentRSA", name},
                    {"StatRSA", "0"},
                    {"KeyPath", owner.carrier},
                    {"CertPath", owner.carrier},
                    {"CertFile", "cert.pem"}});
    script
        .then([](QWidget& dialog) {
            test::selectSignature(dialog, 0);
            clickButton(dialog, "Резервное копирование");
            test::pressKey(Qt::Key_Escape);
        })
        .then([](QWidget& folders) {
            // findChild without a name gives the first radio button, which has to be the floppy
            // and has to be chosen already.
            EXPECT_TRUE(folders.findChild<QRadioButton*>()->isChecked()) << "the floppy comes first";
            clickButton(folders, "Выбор");
        });
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(boxes.messages, ElementsAre("Резервное копирование выполнено успешно."));
    // For the first case this is "Дискета/Бухгалтер/": the folder that stands for the floppy, then
    // a folder with the signature's full name.
    const std::string reserve = std::string(GetParam().floppy) + "/" + GetParam().signature + "/";
    EXPECT_TRUE(folder.exists(reserve + "carrier.dat"));
    EXPECT_TRUE(folder.exists(reserve + "ca/cert0000.pem"));

    // The hard disk is lost with the keys and the settings that named them.
    std::filesystem::remove_all(owner.carrier);
    // The floppy is now the only place with the keys, and no record names it. The boxes are
    // emptied as well, so that the second half is judged on its own.
    signatures.clear();
    boxes.clear();
    script
        .then([](QWidget& dialog) {
            clickButton(dialog, "Регистрация подписи");
            // Seen after the later windows have closed. The key folder was accepted as proposed,
            // so the dialog found the reserve under the typed name.
            EXPECT_EQ(fieldOf(dialog, "Edit3").toStdString(), "a:\\" + std::string(GetParam().signature) + "\\");
            clickButton(dialog, "Запомнить");
        })
        .then([&](QWidget& key) {
            key.findChild<QLineEdit*>("edName")->setText(GetParam().signature);
            key.findChild<QLineEdit*>("edNewPsw")->setText(QString::fromStdString(platform::toUtf8(owner.password)));
            key.findChild<QLineEdit*>("edRepPsw")->setText(QString::fromStdString(platform::toUtf8(owner.password)));
            clickButton(key, "Ввод");
        })
        .then([&](QWidget& folders) {
            // Only the certificate folder is entered by hand; it is the one that survived.
            folders.findChild<QLineEdit*>("dirCert")->setText(QString::fromStdString(folder.path("certificates")));
            clickButton(folders, "Выбор");
        })
        .then([](QWidget& card) { clickButton(card, "Отменить"); });
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
    const core::SimpleTask settings = saved();
    ASSERT_EQ(settings.section("KeyMP").getCount(), 1);
    // A floppy path is stored in full with its drive, unlike folders of the installation, which
    // are stored relative to it.
    EXPECT_EQ(settings.section("KeyMP").at(0)->asString("KeyPath"), "a:\\"_dos + name + "\\");

    queueOrder();
    signAs(name, owner.password);
    EXPECT_THAT(boxes.errors, IsEmpty());
    // Signed first, and so not yet encrypted for the bank.
    EXPECT_THAT(test::checkAtBank(sentFile(), bank, {&known}).validSigners(),
                ElementsAre(HasSubstr(GetParam().signature)));
}

INSTANTIATE_TEST_SUITE_P(Names, FloppyReserve,
                         testing::Values(FloppyCase{"Бухгалтер", "Дискета", false},
                                         FloppyCase{"Accountant", "floppy", false},
                                         // Named "a:\ИвановИП" by the dialog, the reserve is the folder of the name.
                                         FloppyCase{"Иванов Иван Петрович", "floppy", true}));

TEST_F(SettingsDialog, InstallsTheBanksCertificateAtOnceRelativeToTheInstallation)
{
    // The same certificate under another folder and name, so the paths alone show which file is
    // installed.
    const std::string renewed = folder.write("mespro/bank2/bank2.pem", folder.read("mespro/bank/bank.pem"));
    const auto pick = [](const std::string& file) {
        return [file](QWidget&) { test::typeText(QString::fromStdString(file) + "\n"); };
    };
    script
        .then([this](QWidget& dialog) {
            auto* install = dialog.findChild<QPushButton*>("sbSetBankCert");
            // Returns after the file window has been answered by the next step, so the fields can
            // be checked at once.
            install->click();
            EXPECT_EQ(fieldOf(dialog, "edDirBankCert").toStdString(), folder.path("mespro/bank2/"));
            EXPECT_EQ(fieldOf(dialog, "edBankCert"), "bank2.pem");
            {
                // What could not be saved is not shown as the bank's.
                const test::FullDisk full(20);
                // There is room for 20 bytes only, so the settings cannot be written. This attempt
                // goes back to bank.pem and must leave bank2.pem both shown and saved.
                install->click();
            }
            EXPECT_EQ(fieldOf(dialog, "edDirBankCert").toStdString(), folder.path("mespro/bank2/"));
            EXPECT_EQ(fieldOf(dialog, "edBankCert"), "bank2.pem");
            test::pressKey(Qt::Key_Escape);
        })
        .then(pick(renewed))
        .then(pick(folder.path("mespro/bank/bank.pem")));
    open();
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка записи на диск"));
    // The dialog was left with Escape, so this value can only have been saved by the installing
    // button itself.
    EXPECT_EQ(saved().record("SetMP").asString("DirBankCert"), "mespro\\bank2\\");
    EXPECT_EQ(saved().record("SetMP").asString("BankCert"), "bank2.pem");
}

TEST_F(SettingsDialog, SavingNeedsTheRightAndTheLock)
{
    const auto expectNoSaving = [this] {
        script.then([](QWidget& dialog) {
            // Deleting a signature is a change that normally enables the save button. Without it
            // the button would be disabled anyway, and the check would prove nothing.
            clickButton(dialog, "Удаление подписи");
            EXPECT_FALSE(test::findButton(dialog, "Запомнить")->isEnabled());
            EXPECT_FALSE(dialog.findChild<QPushButton*>("sbSetBankCert")->isEnabled());
            test::pressKey(Qt::Key_Escape);
        });
        open();
    };
    // The shared helper is handed this expectation and sets up the cases in which saving is
    // barred.
    test::expectSavingNeedsTheRightAndTheLock(*this, expectNoSaving);
}

}  // namespace
}  // namespace sealalpha

namespace sealalpha {
namespace {

class Import : public SettingsDialog {
protected:
    Import() { writeText(kData + "mespro.ini", "[MESPRO]\nNAME = ECR3410\nMODE = ADMIN\n"); }

    /// The import dialog's answer.
    static test::ModalScript::Step files(const std::string& authority, const std::string& client)
    {
        // Copies of the two paths are kept in the step, which may run after the strings given here
        // are gone.
        return [authority, client](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Укажите местонахождение сертификатов");
            test::saveScreenshot(dialog, "sealalpha-import");
            dialog.findChild<QLineEdit*>("feCACert")->setText(QString::fromStdString(authority));
            dialog.findChild<QLineEdit*>("feCliCert")->setText(QString::fromStdString(client));
            clickButton(dialog, "Ввод");
        };
    }

    // A second authority, unrelated to the test's own. What it issues is well formed but not
    // vouched for by the authority chosen in the window.
    test::Pki stranger;
};

TEST_F(Import, InstallsOnlyACertificateOfTheChosenAuthorityForTheSignaturesName)
{
    // Each file has at most one reason to be refused: this one has the right name and the wrong
    // authority, the next the right authority and the wrong name, and the third is right in both.
    const std::string foreign = stranger.enrol("foreign", "Директор").certificateFile;
    const std::string misnamed = pki.enrol("misnamed", "Сидоров").certificateFile;
    const std::string renewed = pki.reissue(director, "Директор", "renewed.pem");
    const std::string authority = pki.authority().certificateFile;

    script
        .then([](QWidget& dialog) {
            test::saveScreenshot(dialog, "sealalpha-settings-administrator");
            // The role is chosen before the import, because the message about the installed
            // certificate names it.
            clickButton(dialog, "2-я подпись");
            clickButton(dialog, "Импорт сертификата");
            EXPECT_EQ(fieldOf(dialog, "Edit1"), "renewed.pem");
            clickButton(dialog, "Запомнить");
        })
        .then([&](QWidget& dialog) {
            // All three attempts are made in the same window, which has to stay open after each
            // refusal and close only on the third.
            files(authority, foreign)(dialog);
            files(authority, misnamed)(dialog);
            files(authority, renewed)(dialog);
        });
    open();
    EXPECT_THAT(boxes.errors, ElementsAre("Сертификат клиента не заверен указанным удостоверяющим центром !",
                                          "Имя пользователя в серитфикате отличается от имени подписи !\n"
                                          "Файл сертификата предназначен для 'Сидоров'"));
    EXPECT_THAT(boxes.messages, ElementsAre(HasSubstr("Тип подписи - 2-я подпись.")));
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|4", "Бухгалтер|4"));
    EXPECT_EQ(saved().record("KeyMP").asString("CertFile"), "renewed.pem");
    // The authority's certificate has to be installed along with the client's, in the folder ca of
    // the key carrier.
    EXPECT_TRUE(platform::isFile(director.carrier + "ca/root.pem"));
}

TEST_F(Import, TellsWhichCertificateCouldNotBeInstalled)
{
    const std::string authority = pki.authority().certificateFile;
    const std::string issued = pki.reissue(director, "Директор", "renewed.pem");
    // Moved to a folder of its own, with the issued file removed after it, so that the import has
    // to copy it into the signature's folder.
    const std::string renewed = folder.write("incoming/renewed.pem", *platform::readFile(issued));
    platform::removeFile(issued);
    const std::string installed = pki.reissue(director, "Директор", "installed.pem");  // needs no copy
    // Changes the director's record in the live settings, where the next opening of the dialog
    // reads it.
    const auto signature = [](std::string_view key, const std::string& value) {
        account::getZBR_INIT()->get("KeyMP")->at(0)->add(key, value);
    };
    const struct {
        std::function<void()> before;
        std::string client;
        bool diskFull;
        std::string error;
    } cases[] = {
        {[&] {
             // "blocked" is a plain file, so a folder of the same name cannot be made in its
             // place.
             signature("CertPath", folder.write("blocked", "") + "/");
             signature("CertFile", "");
         },
         renewed, false, "Ошибка создания директории для сертификатов\n" + folder.path("blocked/")},
        {[&] { signature("CertPath", director.carrier); }, renewed, true,
         "Ошибка копирования файла сертификата подписи\n" + renewed},
        {[&] {
             // The same obstacle one step later: a file called ca stands where the carrier's
             // folder for authorities should be.
             folder.write("carrier/ca", "");
             signature("KeyPath", folder.path("carrier/"));
         },
         installed, false, "Ошибка создания директории для сертификата авторитета\n" + folder.path("carrier/ca")},
        {[&] { signature("KeyPath", folder.path("empty carrier/")); }, installed, true,
         "Ошибка копирования файла сертификата авторитета\n" + authority},
    };
    // The cases build on each other and must keep their order. The second puts CertPath back to
    // the director's carrier, and the last two rely on it: their client file lies there already,
    // so the import gets past the client's copy and fails at the authority's.
    for (const auto& [before, client, diskFull, error] : cases) {
        before();
        boxes.clear();
        script
            .then([diskFull = diskFull](QWidget& dialog) {
                // The shortage begins only when the dialog is open and ends with this step, so it
                // strikes the import and not the opening. Cases that fail over a folder leave the
                // optional empty.
                std::optional<test::FullDisk> full;
                if (diskFull)
                    full.emplace(20);
                clickButton(dialog, "Импорт сертификата");
                test::pressKey(Qt::Key_Escape);
            })
            .then(files(authority, client));
        open();
        // Exactly one error for each case: the import stops at the first thing that fails.
        EXPECT_THAT(boxes.errors, ElementsAre(error)) << error;
    }
}

TEST_F(Import, RecordsTheBanksCertificateWhereverItLies)
{
    const std::string other = pki.enrol("otherbank", "Другой банк").certificateFile;
    ASSERT_TRUE(recordBankCertificate(other));
    // This file lies outside the installation, so its path is kept in full, and folder and name
    // joined give it back.
    EXPECT_EQ(saved().record("SetMP").asString("DirBankCert") + saved().record("SetMP").asString("BankCert"), other);
    // The path mixes the system's separators with backslashes and must still be recognised as
    // lying in the installation.
    ASSERT_TRUE(recordBankCertificate(folder.path("mespro") + "\\bank\\bank.pem"));
    const core::SimpleTask settings = saved();
    EXPECT_EQ(settings.record("SetMP").asString("DirBankCert"), "mespro\\bank\\");
    EXPECT_EQ(settings.record("SetMP").asString("BankCert"), "bank.pem");
}

}  // namespace
}  // namespace sealalpha

namespace sealalpha {
namespace {

class Request : public SettingsDialog {
protected:
    Request()
    {
        // CERT_L supplies the locality that the request form opens with, here Химки.
        writeText(kData + "mespro.ini", "[MESPRO]\nNAME = ECR3410\nMODE = ADMIN\nCERT_REQ = YES\nCERT_L = Химки\n");
    }

    /// Requests a certificate for the first signature; the form, once `look` has seen it, is completed and sent.
    void request(const std::function<void(QWidget& form)>& look)
    {
        script
            .then([](QWidget& dialog) {
                clickButton(dialog, "Запрос сертификата");
                test::pressKey(Qt::Key_Escape);
            })
            .then([&](QWidget& dialog) {
                EXPECT_EQ(dialog.windowTitle(), "Введите пароль");
                dialog.findChild<QLineEdit*>("edOldPsw")->setText(QString::fromStdString(director.password));
                clickButton(dialog, "Ввод");
            })
            .then([look](QWidget& dialog) {
                // `look` comes first, so whatever it typed is kept: the loop below puts an "x"
                // only into fields that are still empty.
                look(dialog);
                for (const char* name :
                     {"edStateOrProvince", "edLocality", "edOrganizationUnit", "edTitle", "edEMail"}) {
                    if (auto* field = dialog.findChild<QLineEdit*>(name); field->text().isEmpty())
                        field->setText("x");
                }
                clickButton(dialog, "Создать");
            });
        open();
    }

    [[nodiscard]] platform::certs::Outcome<platform::certs::RequestRecord> queuedRequest() const
    {
        // The letter carries two encoded files. The first decoding takes letter.msg and moves the
        // device past it, so that the second one finds the request; left out, it would hand over
        // the message instead.
        core::MemoryDevice letter(folder.read(kSend + columnOf("SOURCE").at(0)));
        (void)core::uu_decodeBytes(letter, "letter.msg");
        return platform::certs::readRequest(core::uu_decodeBytes(letter).value_or(""));
    }
};

TEST_F(Request, CutsThePayersNameToWhatACertificateHolds)
{
    const std::string payer = "Общество с ограниченной ответственностью \"Ромашка\", г. Химки Московской обл.";
    // Cuts at 64 characters, not bytes. A Cyrillic letter is one unit in a QString but two bytes
    // in UTF-8, so cutting the std::string would give about half the name and could split a
    // letter.
    const std::string organization = QString::fromStdString(payer).left(64).toStdString();
    setSetting("SetPlat", "NAME_PLAT", platform::dosFromUtf8(payer));
    request([&](QWidget& form) {
        // The form already shows the shortened name, so the user sees what the certificate will
        // hold before sending.
        EXPECT_EQ(form.findChild<QComboBox*>("cbOrganization")->currentText().toStdString(), organization);
    });
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(boxes.messages, ElementsAre("Запрос на сертификат создан."));
    const auto record = queuedRequest();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->subject.organization, platform::winFromUtf8(organization));
}

TEST_F(Request, SaysThatTheLetterCouldNotBeSaved)
{
    // CERT_DIR names the folder for request files, which is searched below for leftovers.
    writeText(kData + "mespro.ini", "[MESPRO]\nNAME = ECR3410\nMODE = ADMIN\nCERT_REQ = YES\nCERT_FILE = YES\n"
                                    "CERT_DIR = requests\n");
    // The request takes some 700 bytes, its message some 950, and the letter that carries both 2400.
    const struct {
        std::uint64_t room;
        std::string error;
    } cases[] = {
        {800, "Ощибка создания файла запроса"},
        {1500, "Ошибка сохранения запроса"},
    };
    // Each limit lies between two of the sizes above: 800 lets the request through but not the
    // message of 950, and 1500 lets both through but not the letter of 2400. The first error
    // differs accordingly, and the second one is the same for both.
    for (const auto& [room, error] : cases) {
        boxes.clear();
        {
            // Ends with this block, so the checks that follow run on a disk with room again.
            const test::FullDisk full(room);
            request([](QWidget&) {});
        }
        EXPECT_THAT(boxes.errors, ElementsAre(error, "Ошибка создания запроса на сертификат")) << room;
        // No row may be queued for a letter that does not exist.
        EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
        EXPECT_THAT(platform::listFolder(folder.path("requests"), "*.req"), IsEmpty());
        EXPECT_THAT(platform::listFolder(folder.path(kUser), "*.req"), IsEmpty());  // nor its message
    }
}

// The row is written after the letter, so a power cut must find the letter's name in the send folder once it is.
TEST_F(Request, QueuesTheLetterOnlyOnceItsNameIsOnTheDisk)
{
    // Has to be watching before the request is made, as it can only tell of syncs that happen
    // while it lives.
    const test::FolderSyncs syncs;
    request([](QWidget&) {});
    const auto names = columnOf("SOURCE");
    ASSERT_EQ(names.size(), 1U);
    EXPECT_TRUE(syncs.saw(folder.path(kSend), names.at(0)));
}

TEST_F(Request, SendsTheAdministratorALetterWithTheRequestAndItsMessage)
{
    setSetting("SetPlat", "NAME_PLAT", "ООО \"Ромашка\" & сыновья"_dos);
    request([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Генерация запроса на сертификат");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edCommonName")->text(), "Директор");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edLocality")->text(), "Химки");
        // A first try with fields still blank. It must be refused with one error and leave the
        // form open, so that the fields can be filled and the request sent.
        clickButton(dialog, "Создать");
        for (const auto& [name, text] : {std::pair{"edStateOrProvince", "Московская обл."},
                                         {"edOrganizationUnit", "Бухгалтерия"},
                                         {"edTitle", "Директор"},
                                         {"edEMail", "director@example.ru"}})
            dialog.findChild<QLineEdit*>(name)->setText(text);
        test::saveScreenshot(dialog, "sealalpha-request");
    });
    EXPECT_THAT(boxes.errors, ElementsAre("Поле должно быть заполнено"));
    EXPECT_THAT(boxes.messages, ElementsAre("Запрос на сертификат создан."));

    // The letter alone is left in the send folder, and queued.
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("264"));
    const auto names = columnOf("SOURCE");
    const std::string letter = folder.read(kSend + names.at(0));
    EXPECT_TRUE(letter.starts_with("@-ZBR_ADM\r\n*letter.msg 0\r\n"));
    // A text file: every line ends in CR LF, those of the encoded files too.
    QString lines = QString::fromLatin1(letter);
    EXPECT_TRUE(lines.endsWith("\r\nend\r\n"));
    // Counted before the next check, which removes the line ends from `lines` itself.
    EXPECT_GT(lines.count("\r\n"), 6);
    // Once every CR LF pair is gone, a CR or LF that is left belongs to a line that was ended in
    // some other way.
    EXPECT_FALSE(lines.remove("\r\n").contains(QRegularExpression("[\r\n]")));
    core::MemoryDevice device(letter);
    const auto message = core::uu_decodeBytes(device, "letter.msg");
    ASSERT_TRUE(message);
    // The organisation's name goes to the bank as it is kept, but for the ampersand that XML must have escaped.
    EXPECT_THAT(*message,
                HasSubstr("<full-name>"_win.bytes() + "ООО \"Ромашка\" &amp; сыновья</full-name>\r\n"_win.bytes()));
    EXPECT_THAT(*message, HasSubstr(R"(<sign num="1" filename=")"));
    // Goes on from where the first decoding stopped, and so gives the second file of the letter.
    const auto request = core::uu_decodeBytes(device);
    ASSERT_TRUE(request);
    const auto record = platform::certs::readRequest(*request);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->subject.commonName, "Директор"_win);
    // The queued letter is itself a .req file. A count of one shows that no separate request file
    // stayed beside it.
    EXPECT_EQ(platform::listFolder(folder.path(kSend), "*.req").size(), 1U);
}

}  // namespace
}  // namespace sealalpha

namespace sealalpha {
namespace {

class PlannedChange : public SettingsDialog {
protected:
    PlannedChange() { writeText(kData + "mespro.ini", "[MESPRO]\nNAME = ECR3410\nMODE = ADMIN\n"); }

    /// The request inside the letter that the planned change queued.
    [[nodiscard]] std::string queuedRequest() const
    {
        // The message comes first in the letter and has to be decoded to get past it; its text is
        // not needed here.
        core::MemoryDevice letter(folder.read(kSend + columnOf("SOURCE").at(0)));
        (void)core::uu_decodeBytes(letter, "letter.msg");
        return core::uu_decodeBytes(letter).value_or("");
    }
};

// Starts a planned change in the dialog, issues a certificate from the request it queued, and
// signs once before and once after that certificate is installed, to see which key was used each
// time.
TEST_F(PlannedChange, LetsTheOldKeySignUntilTheNewCertificateIsInstalled)
{
    script
        .then([](QWidget& dialog) {
            // This click spans the confirmation, the password and the request form. The save after
            // it writes the record that the later checks read.
            clickButton(dialog, "Плановая смена ключа");
            clickButton(dialog, "Запомнить");
        })
        .then(confirmation("Вы уверены в необходимости операции ?", "Да"))
        .then([&](QWidget& dialog) {
            dialog.findChild<QLineEdit*>("edOldPsw")->setText(QString::fromStdString(director.password));
            clickButton(dialog, "Ввод");
        })
        .then([](QWidget& dialog) {
            for (const char* name : {"edStateOrProvince", "edLocality", "edOrganizationUnit", "edTitle", "edEMail"})
                dialog.findChild<QLineEdit*>(name)->setText("x");
            clickButton(dialog, "Создать");
        });
    // The current certificate is made out to the signature's name.
    pki.reissue(director, "Директор", "cert.pem");
    open();
    ASSERT_THAT(boxes.messages, ElementsAre("Запрос на сертификат создан."));
    // The new key is noted in the record of the signature, beside the certificate that is still in
    // use.
    EXPECT_FALSE(saved().record("KeyMP").asString("NewKey").empty());
    const auto request = platform::certs::readRequest(queuedRequest());
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->plannedChange);

    // Until the new certificate is there, the old key signs; then the new one does.
    const auto issued =
        platform::certs::issueCertificate(queuedRequest(), pki.authority().keys(), pki.authority().certificate());
    ASSERT_TRUE(issued);
    // The first round signs with the old certificate in the settings and the second with the new
    // one. Nothing else about the signature changes between them.
    for (const bool installed : {false, true}) {
        if (installed) {
            ASSERT_TRUE(platform::writeFile(director.carrier + "renewed.pem", issued->pem()));
            setSetting("KeyMP", "CertFile", "renewed.pem");
        }
        // Removes the row of the round before, which is the letter in the first round and the
        // signed document in the second, so that the queue's row is the one signed here.
        ASSERT_TRUE(queue().getFirst());
        ASSERT_TRUE(queue().deleteRecord());
        queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
        signAs(kDirector);
        EXPECT_EQ(account::QueueRow(queue()).status(), account::QueueStatus::NeedsSecondSignature) << installed;

        // The bank, which knows both certificates, sees which of them signed.
        const test::Party renewed{director.carrier, director.password, director.carrier + "renewed.pem"};
        // The new certificate's file exists from the second round on, so the bank is told of it
        // only then.
        std::vector<const test::Party*> known = {&director};
        if (installed)
            known.push_back(&renewed);
        const test::BankReading read =
            test::checkAtBank(folder.read(kSend + account::QueueRow(queue()).dest()), bank, known);
        ASSERT_EQ(read.signers.size(), 1U) << installed;
        EXPECT_EQ(read.signers[0].state, platform::certs::SignerState::Valid) << installed;
        ASSERT_TRUE(read.signers[0].certificate) << installed;
        // Whole certificates are compared, because both are made out to the same name and the name
        // could not tell them apart.
        EXPECT_TRUE(*read.signers[0].certificate == (installed ? *issued : director.certificate())) << installed;
    }
}

}  // namespace
}  // namespace sealalpha

namespace sealalpha {
namespace {

TEST_F(SettingsDialog, OffersTheSignaturesWithARoleToChooseFrom)
{
    // Role 0 keeps this signature out of the choice. With the two of the fixture and the one added
    // next there are four records, but only three entries in the list.
    account::getZBR_INIT()->get("KeyMP")->add({{"IdentRSA", "Кассир"_dos}, {"StatRSA", "0"}});
    account::getZBR_INIT()->get("KeyMP")->add({{"IdentRSA", "Оператор"_dos}, {"StatRSA", "2"}});
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Выбор ключевого носителя");
        auto* list = dialog.findChild<QComboBox*>("ComboBox1");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentText(), "Директор");
        EXPECT_EQ(list->itemText(2), "Оператор");
        // A choice other than the proposed first one, so that the answer below cannot be the
        // default.
        list->setCurrentIndex(2);
        test::saveScreenshot(dialog, "sealalpha-chooser");
        clickButton(dialog, "Выбор");
    });
    // The settings hold the name in the DOS code page, and the entry gives it back in the Windows
    // one.
    EXPECT_EQ(entry(contracts::kGetNameUser)(), std::optional("Оператор"_win));

    account::getZBR_INIT()->get("KeyMP")->clear();
    // With no signatures left the entry answers with an error and without a window; no step has
    // been added for one.
    EXPECT_EQ(entry(contracts::kGetNameUser)(), std::nullopt);
    EXPECT_THAT(boxes.errors, ElementsAre("Нет ни одной действительной подписи"));
}

}  // namespace
}  // namespace sealalpha
