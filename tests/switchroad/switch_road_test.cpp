// A customer of the RSA module moves to sealalpha through the registration wizard and the bank's answers, and pays
// under its new certificates: all through the windows.

#include "platform/printing/pdf_capture.h"
#include "tests/road/office.h"
#include "tests/support/pdf/pdf_text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

namespace road {
namespace {

using test::typeText;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kPassword[] = "Ключ Ёлки 7";  ///< of both new keys: Cyrillic, as a Russian user types it
inline const QString kFirst = "Лесникова Анна Петровна";
inline const QString kSecond = "Речкин Олег Иванович";

struct NewKey {
    QString surname, name, patronymic;
    QString role;  ///< the caption of its radio button
};

// An office that starts unregistered, with one method for each stage of the move. Windows that
// hold up the click or key that opens them are scripted first: the steps go into `dialogs`, and
// only then comes the input that opens the window. A step queued after its click would come too
// late.
class SwitchRoad : public Office {
protected:
    SwitchRoad() : Office(starter::InstallOptions{.unregistered = true}) {}

    template <class Widget>
    static Widget& child(QWidget& parent, const char* name)
    {
        auto* found = parent.findChild<Widget*>(name);
        if (found)
            return *found;
        ADD_FAILURE() << parent.windowTitle().toStdString() << " has no " << name;
        // There is one spare widget per type, so text set through one failed lookup can be read
        // back through another. The failure is already recorded by then.
        static Widget nowhere;  // so that the walk goes on to the end, and tells all that is missing
        return nowhere;
    }

    // Makes one key on the wizard's key page. The queued steps follow the windows in their order:
    // owner, carrier, two questions about missing folders, certificate request. Both questions are
    // expected for each key, so each key must go into folders that do not exist yet.
    void makeKey(QWidget& wizard, const NewKey& key)
    {
        test::clickButton(wizard, key.role);
        dialogs
            .then([key](QWidget& owner) {
                child<QLineEdit>(owner, "edName").setText(key.surname);
                child<QLineEdit>(owner, "Edit1").setText(key.name);
                child<QLineEdit>(owner, "Edit2").setText(key.patronymic);
                child<QLineEdit>(owner, "Edit3").setText("Метель");
                child<QLineEdit>(owner, "edNewPsw").setFocus();
                // Typed rather than set, so that the Cyrillic letters pass through keyboard input;
                // the Tab leads from the password to its repetition.
                typeText(QString(kPassword) + '\t' + kPassword);
                test::saveScreenshot(owner, "switchroad-key-owner");
                test::clickButton(owner, "Ввод");
            })
            .then([](QWidget& carrier) {
                test::clickButton(carrier, "Каталог на жестком диске");
                test::clickButton(carrier, "Выбор");
            })
            .answer("каталог ключей не существует", "Да")
            .answer("каталог сертификатов не существует", "Да")
            .then([](QWidget& request) {
                child<QLineEdit>(request, "edNumber").setText("45 01 123456");
                test::saveScreenshot(request, "switchroad-certificate-request");
                test::clickButton(request, "Сохранить");
            });
        test::clickButton(wizard, "Создать ключ");
        // The closed dialogs may have left another window active, and pressKey() in walkWizard()
        // names no window to receive the key.
        test::showActive(wizard);
    }

    /// Every page photographed; Forward is F3.
    void walkWizard(QWidget& wizard)
    {
        EXPECT_EQ(wizard.windowTitle(), "Мастер перехода на новые ключи криптографии");
        const auto shoot = [&](const char* page) {
            test::saveScreenshot(wizard, QString("switchroad-wizard-") + page);
        };
        shoot("1-introduction");
        test::pressKey(Qt::Key_F3);

        child<QLineEdit>(wizard, "DBEdit2").setText("г. Заозерск, ул. Учебная, д. 1");
        child<QPlainTextEdit>(wizard, "DBMemo3").setPlainText("Свидетельство 77 N 0001 от 01.02.2003");
        // The telephone is filled in only if the page came up without one, so a number already
        // there is kept.
        if (child<QLineEdit>(wizard, "DBEdit7").text().isEmpty())
            child<QLineEdit>(wizard, "DBEdit7").setText("+7 495 555-01-00");
        shoot("2-organisation");
        test::pressKey(Qt::Key_F3);

        shoot("3-accounts");
        // Adds an account only to an empty list, so the walk works with or without accounts
        // brought from elsewhere.
        if (wizard.findChild<QAbstractItemView*>()->model()->rowCount() == 0) {
            child<QLineEdit>(wizard, "meAcc").setFocus();
            typeText("40702810500000012345");
            test::clickButton(wizard, "Добавить");
        }
        test::pressKey(Qt::Key_F3);

        // The walk goes from the accounts straight to the summary, so numbers 4 and 5 are not used
        // in the screenshot names.
        shoot("6-summary");
        test::pressKey(Qt::Key_F3);

        makeKey(wizard, {"Лесникова", "Анна", "Петровна", "1-ая подпись"});
        makeKey(wizard, {"Речкин", "Олег", "Иванович", "2-ая подпись"});
        // Two rows show that each makeKey() call ended in a key of its own, and did not replace
        // the other.
        EXPECT_EQ(child<QTreeWidget>(wizard, "lv").topLevelItemCount(), 2);
        shoot("7-keys");
        test::pressKey(Qt::Key_F3);

        shoot("8-sending");
        test::clickButton(wizard, "Создать запрос на регистрацию");

        shoot("9-printing");
        // The capture has to exist before the print button is clicked. The preview is kept,
        // because the step below photographs it and prints from it.
        const printing::PdfCapture printer(practice.path("бланки.pdf"), {.skipPreview = false});
        dialogs.then([](QWidget& preview) {
            test::saveScreenshot(preview, "switchroad-registration-form");
            test::clickButton(preview, "Печатать");
            // Covers both cases: a preview that closes itself after printing, and one that stays
            // open and would hold the wizard.
            if (preview.isVisible())
                test::clickButton(preview, "Закрыть");
        });
        test::clickButton(wizard, "Печать бланков регистрации");
        test::showActive(wizard);
        const auto forms = test::pdfTexts(printer.file());
        // Contains() leaves open which text names which owner, so the order of the forms does not
        // matter.
        EXPECT_THAT(forms, testing::Contains(HasSubstr("Владелец ключа: Лесникова Анна Петровна")));
        EXPECT_THAT(forms, testing::Contains(HasSubstr("Владелец ключа: Речкин Олег Иванович")));
        test::pressKey(Qt::Key_F3);
    }

    /// Signs it with the RSA key that the bank knows, and sends it.
    void sendUnderRsa(std::string_view comment)
    {
        goTo(kPreparation);
        focusRow(comment);
        sign(kDirector);
        goTo(kSession);
        // Exactly one row: the signed document has reached the session and nothing else waits
        // there, so exchange() sends it alone.
        EXPECT_THAT(rows(), ElementsAre(IsAbout(comment)));
        exchange();
    }

    /// Decodes the answers under the RSA module, and opens this one: the step plays on what opens then.
    void openDecoded(std::string_view comment, const test::ModalScript::Step& opened)
    {
        goTo(kAnswers);
        markAll();
        decode();
        // Queued after decode() and right before Return, so that the step cannot be spent on a
        // window that decoding opens.
        dialogs.then(opened);
        focusRow(comment);
        test::pressKey(Qt::Key_Return);
    }

    // Installs both certificates, then creates the confirmation that the test sends next. The
    // order matters: readiness is reported only after the loop has dealt with both rows.
    void installCertificates(QWidget& window)
    {
        test::saveScreenshot(window, "switchroad-certificate-window");
        auto& certificates = child<QTableView>(window, "certificates");
        ASSERT_EQ(certificates.model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            // The install button works on the current row, so the row is chosen before each click.
            certificates.setCurrentIndex(certificates.model()->index(row, 0));
            // Each row brings the same run of windows: the password prompt, the notice about the
            // bank's certificate and the offer of a backup, which is declined. The newline after
            // the password confirms the prompt.
            dialogs
                .then([](QWidget& prompt) {
                    EXPECT_EQ(prompt.windowTitle(), "Введите пароль");
                    typeText(QString(kPassword) + '\n');
                })
                .answer("Сертификат банка установлен.");
            dialogs.answer("Выполнить резервное копирование", "Нет");
            test::clickButton(window, "Установить сертификат");
            test::showActive(window);
        }
        dialogs.answer("Пожалуйста подтвердите", "Да").answer("Сообщение создано успешно");
        test::clickButton(window, "Сообщить о готовности к подключению");
        test::clickButton(window, "Выход");
    }

    void chooseSealalpha()
    {
        dialogs.then([](QWidget& settings) {
            settings.findChild<QTabWidget*>()->setCurrentIndex(1);
            auto& modules = *settings.findChild<QComboBox*>();
            modules.setFocus();
            // Searches downward only, from the module now chosen. The second condition stops at
            // the last entry, so a missing module ends in the failed expectation below and not in
            // an endless loop.
            while (modules.currentText() != "Сертификаты" && modules.currentIndex() + 1 < modules.count())
                test::pressKey(Qt::Key_Down);
            EXPECT_EQ(modules.currentText(), "Сертификаты");
            test::saveScreenshot(settings, "switchroad-settings");
            test::clickButton(settings, "Сохранить");
        });
        // The program asks for a restart after this change, which is why the payment is left to a
        // second day.
        dialogs.answer("необходимо перезапустить программу");
        chooseInMenuBar("Настройки", "Общие настройки");
    }

    void payUnderCertificates()
    {
        // Both new keys were made with kPassword, so one pass phrase serves both signatures below.
        passPhrase = kPassword;
        keyHolder = kFirst;
        dialogs.then([](QWidget& form) {
            // Tabs carry the focus from field to field, so the texts must stand in the tab order
            // of the form. The second Tab after the sum passes over one field. The sum typed as
            // 1200-00 is expected at the bank as 1,200-00.
            typeText("1200-00\t\t");
            typeText(QStringList{"ООО \"Береговая линия\"", "0000555122", "000001001", "40702810900000055501",
                                 "049999702", "30101810500000000702", "ПАО \"Озерный банк\"",
                                 "Оплата по счету N 12. НДС не облагается"}
                         .join('\t'));
            test::clickButton(form, "Сохранить");
        });
        choose("Создать", {"Платежные документы", "Платежное поручение"});
        focusRow("Береговая линия");
        sign(kFirst);
        // The row is focused again, so the second signature does not depend on where the first
        // left the list.
        focusRow("Береговая линия");
        sign(kSecond);
        goTo(kSession);
        EXPECT_THAT(rows(), ElementsAre(IsAbout("Береговая линия")));
        exchange();

        const auto orders = documentsAtBank(practicebank::kPaymentType);
        ASSERT_EQ(orders.size(), 1U);
        // ElementsAre() also checks the order: the signers must appear as they signed, first
        // kFirst and then kSecond.
        EXPECT_THAT(orders[0].signers, ElementsAre(kFirst.toStdString(), kSecond.toStdString()));
        EXPECT_THAT(orders[0].content, AllOf(HasSubstr("1,200-00"), HasSubstr("Береговая линия")));
        // The session decodes what it brings under the key that logged in.
        EXPECT_THAT(rows(), testing::Contains(IsAbout("Платежное поручение N 1: принято")));
    }
};

// Each message to the bank brings the answer that the next step opens: the request brings the data
// for the move, the confirmation brings the signal. A step that fails therefore usually takes the
// later ones with it.
TEST_F(SwitchRoad, LeadsFromTheRsaModuleToAPaymentSignedUnderTheNewCertificates)
{
    firstDay([&] {
        dialogs.then([&](QWidget& wizard) { walkWizard(wizard); });
        chooseInMenuBar("Настройки", "Мастер перехода на новые ключи криптографии");
        sendUnderRsa("Запрос на смену системы шифрования");
        // ASSERT returns from the lambda alone, so the checks after firstDay() still run when it
        // fails.
        ASSERT_EQ(documentsAtBank(264).size(), 1U);

        openDecoded("Данные для перехода на новую систему шифрования",
                    [&](QWidget& window) { installCertificates(window); });
        sendUnderRsa("Подтверждение перехода на новую систему шифрования");
        ASSERT_EQ(documentsAtBank(272).size(), 1U);

        openDecoded("Сигнал перехода на новую систему шифрования", [](QWidget& box) {
            EXPECT_THAT(test::labelsOf(box).toStdString(),
                        HasSubstr("Настройка программы на использование новой системы шифрования выполнено успешно !"));
            test::pressKey(Qt::Key_Return);
        });
        chooseSealalpha();
        leave({"не обработанные", "не прочитанные"});
    });
    // Checked between the two days, since a payment under certificates makes sense only once the
    // bank has moved to them too.
    EXPECT_EQ(bank().settings().crypto, practicebank::CryptoKind::Certificate);

    dayOf(kAdministrator, [&] {
        payUnderCertificates();
        leave({"не обработанные", "не прочитанные"});
    });
}

}  // namespace
}  // namespace road
