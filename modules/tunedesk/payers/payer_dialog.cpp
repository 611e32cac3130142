/*
 * Edits the payers in a dialog, one at a time, on a working copy of the settings. Input fields
 * hold the current payer's values: load fills them from the book, and store writes them back.
 * Whatever makes another payer current must call store first, or the typed values are lost, and
 * load afterwards. Deleting is the exception, as the values go with the payer. The book reaches
 * the settings through save.
 */
#include "modules/tunedesk/payers/payer_dialog.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "modules/tunedesk/bank/bank_directory.h"
#include "modules/tunedesk/common/fields.h"
#include "modules/tunedesk/common/help_topics.h"
#include "modules/tunedesk/common/settings.h"
#include "modules/tunedesk/common/settings_dialog.h"
#include "modules/tunedesk/payers/currency_accounts_page.h"
#include "modules/tunedesk/payers/value_list.h"
#include "platform/os/format_text.h"
#include "platform/ui/help.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/text.h"
#include "shell/controls/input_format.h"
#include "view/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace tunedesk {
namespace {

constexpr int kWidth = 820;

// The order of the members matters: book_ comes first because the value list and the accounts page
// are built with it. All five pages are made whichever are shown, since making a field also ties
// it to payer_ or currencyBank_.
class TSetPlat : public SettingsDialog {
public:
    TSetPlat(std::string_view title, bool maySave, PayerPages pages, const Currencies& currencies)
        : SettingsDialog(title, maySave), currencyAccounts_(new CurrencyAccountsPage(book_, currencies))
    {
        ui::setHelpTopic(*this, help::kPayer);
        const bool roubles = pages == PayerPages::Rouble;
        addPage(mainPage(), "Основные", help::kMainPage, roubles);
        addPage(roubleAccountsPage(), "Рублевые счета", help::kRoubleAccounts, roubles);
        addPage(currencyPage(), "Валютные", help::kCurrencyPage, !roubles);
        addPage(currencyAccounts_, "Валютные счета", help::kCurrencyAccounts, !roubles);
        addPage(soleTraderPage(), "Инд. предприниматель", help::kPayer, false);
        body().addWidget(tabs_);
        body().addLayout(footer());
        setMinimumWidth(kWidth);

        connect(tabs_, &QTabWidget::currentChanged, this, [this] { showName(); });
        // The first press asks for a text. Later ones look for the same text from the payer after
        // the current one.
        ui::addHotKey(*this, ui::key::f(3), [this] { searched_.empty() ? startSearch() : search(book_.index() + 1); });
        load();
    }

private:
    /// A page that is not shown still loads and stores its values. It gets no tab, or it would enlarge the window.
    void addPage(QWidget* page, const QString& caption, int helpTopic, bool shown)
    {
        ui::setHelpTopic(*page, helpTopic);
        if (shown) {
            tabs_->addTab(page, caption);
        } else {
            // With the dialog as parent, the page is deleted along with it. It must then be hidden
            // explicitly, or Qt would show it together with the dialog.
            page->setParent(this);
            page->hide();
        }
    }

    QWidget* mainPage()
    {
        auto* left = new QFormLayout;
        left->addRow("ИНН плательщика", payer_.line("INN", 12));
        left->addRow("КПП", numberField(kTaxCodes, 9, "КПП клиента"));
        left->addRow("Номер клиента", numberField(kClientNumbers, 7, "Номера клиентов"));
        left->addRow("Код ОКПО", payer_.line("PLAT_OKPO", 10));
        left->addRow("Код ОКАТО", payer_.line("OKATO", 11));
        auto* right = new QFormLayout;
        right->addRow("Город", payer_.line("City", 32));
        right->addRow("Город (латинский)", payer_.line("City_LAT", 32));
        right->addRow("Телефон", payer_.line("Phone", 32));
        right->addRow("Факс", payer_.line("Fax", 32));
        right->addRow("E-mail", payer_.line("Mail"));
        auto* codes = new QHBoxLayout;
        codes->addLayout(left, 1);
        codes->addLayout(right, 1);

        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        form->addRow("Наименование плательщика", payer_.memo("NAME_PLAT", 256));
        form->addRow("Полное наим. плат. без сокращений", payer_.memo("NAME_PLAT_FULL"));
        form->addRow("Наименование (латинское)", payer_.memo("NAME_LAT"));
        form->addRow("Наим. (лат.) без сокращений", payer_.memo("NAME_LAT_FULL"));
        form->addRow("Адрес плательщика", payer_.memo("ADDR_PLAT"));
        form->addRow("Адрес (латинский)", payer_.memo("ADDR_LAT"));
        form->addRow("Руководитель организации", payer_.line("First", 256));
        form->addRow("Главный бухгалтер организации", payer_.line("Second", 256));
        form->addRow("Ответственное лицо за вал. документы", payer_.line("Valut", 256));
        form->addRow(codes);
        return page;
    }

    QWidget* roubleAccountsPage()
    {
        auto* page = new QWidget;
        page->setLayout(column({roubleAccounts_}));
        return page;
    }

    QWidget* currencyPage()
    {
        controls::TInputFormat* commission = currencyBank_.formatted("VKOMISS", "0,0000");
        commission->setFieldType(controls::InputFormatType::frmMoney);
        commission->setFormat("~m,4"_win);
        controls::TInputFormat* activity = currencyBank_.formatted("OKVED");
        activity->setFieldSize(8);
        activity->setFilter("9$."_win);
        // Runs when the button is pressed, by which time the three fields that takeBank fills
        // exist.
        QPushButton* directory = makeButton("Выбрать из справочника", [this] { takeBank(); });

        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        form->addRow("Валютный номер", numberField(kCurrencyClientNumbers, 7, "Номера вал. клиентов"));
        form->addRow("Банк плательщика", row({currencyBank_.line("BankName"), directory}));
        form->addRow("БИК", currencyBank_.line("BankBIC", 9));
        form->addRow("Корр. счет", currencyBank_.line("BankKS", kAccountLength));
        form->addRow("Расчетный счет", currencyBank_.line("BankRS", kAccountLength));
        form->addRow("Код СОАТО", currencyBank_.line("SOATO", 20));
        form->addRow("ОКВЭД", row({activity, nullptr}));
        form->addRow("Комиссия банка %", row({commission, nullptr}));
        return page;
    }

    QWidget* soleTraderPage()
    {
        auto* kind = new QComboBox;
        kind->addItem("паспорт");
        // The combo box becomes editable through this line, so kinds other than the one offered
        // can be typed. As the line belongs to payer_, it is loaded and stored like the other
        // fields.
        kind->setLineEdit(payer_.line("flTypeDoc"));
        controls::TInputFormat* issued = payer_.formatted("flDateDoc");
        issued->setFieldType(controls::InputFormatType::frmDate);

        auto* identity = new QGroupBox("Документ удостоверяющий личность");
        auto* document = new QFormLayout(identity);
        document->addRow("Вид документа", kind);
        document->addRow("Серия", payer_.line("flSerDoc"));
        document->addRow("Номер", payer_.line("flNumDoc"));
        document->addRow("Организация выдавшая", payer_.line("flOrgDoc"));
        document->addRow("Дата выдачи", row({issued, nullptr}));

        auto* page = new QWidget;
        auto* form = new QFormLayout(page);
        form->addRow("Фамилия", payer_.line("flFAM"));
        form->addRow("Имя", payer_.line("flName"));
        form->addRow("Отчество", payer_.line("flOtch"));
        form->addRow(identity);
        return page;
    }

    // Pairs the field for the number in use with a button for choosing from the payer's list. The
    // field is tied to payerKey in the payer's own record, so for tax codes it edits KPP, while
    // the list lies in KPPList.
    QBoxLayout* numberField(const PayerList& list, int length, const QString& caption)
    {
        QLineEdit* field = payer_.line(list.payerKey, length);
        // The list is captured by reference, which outlives this call because the lists passed in
        // are constants of the program. A temporary PayerList would not do here.
        QPushButton* button = makeButton("...", [=, this, &list] { chooseNumber(book_, list, *field, caption); });
        button->setToolTip(caption);
        button->setFixedWidth(button->sizeHint().height() + button->fontMetrics().horizontalAdvance("..."));
        return row({field, button});
    }

    QBoxLayout* footer()
    {
        name_->setObjectName("dname");
        // The name is for display; it is edited on the main page.
        name_->setEnabled(false);
        return row({new QLabel("Плательщик"), name_, previous_, next_, makeButton("Добавить", [this] { addPayer(); }),
                    delete_, makeIconButton("search", "F3 - поиск с продолжением", [this] { startSearch(); })});
    }

    // Overwrites what is in the fields, so edits that are to survive must be in the book by now.
    void load()
    {
        payer_.load(book_.requisites());
        currencyBank_.load(book_.currencyRequisites());
        roubleAccounts_->showValues(book_.values(kRoubleAccounts));
        currencyAccounts_->load();
        previous_->setEnabled(book_.index() > 0);
        // With three payers the last index is 2, and 2 < 2 turns the button off. The limits are
        // set anew on each load because adding and deleting change the count.
        next_->setEnabled(book_.index() < book_.count() - 1);
        delete_->setEnabled(book_.count() > 1);
        showName();
    }

    // Stores the fields into a copy of the record and takes the name from there. A name just typed
    // therefore shows after a change of tab, while the book stays as it was.
    void showName()
    {
        core::SimpleRecord edited = book_.requisites();
        payer_.store(edited);
        name_->setText(ui::toQString(edited.asString("NAME_PLAT")));
        // A name too long for the field shows its beginning rather than its end.
        name_->setCursorPosition(0);
    }

    void store()
    {
        payer_.store(book_.requisites());
        currencyBank_.store(book_.currencyRequisites());
        // Covers a special account whose field still has the focus, for instance when a hot key
        // starts the action.
        currencyAccounts_->store();
    }

    void step(int offset)
    {
        store();
        book_.goTo(book_.index() + offset);
        load();
    }

    // Asks before anything is stored, so a refusal leaves both book and fields alone. The typed
    // values are stored while their own payer is still current; otherwise they would land in the
    // new record.
    void addPayer()
    {
        if (!wxf::wxfAnswerMessage("Добавить нового клиента?"_dos))
            return;
        store();
        book_.addPayer();
        load();
    }

    void deletePayer()
    {
        if (book_.count() == 1)
            return wxf::wxfErrorMessage("Нельзя удалить последнего клиента"_dos);
        if (!wxf::wxfAnswerMessage("Удалить клиента?"_dos))
            return;
        // Nothing is stored first, as the fields belong to the payer being deleted. The load that
        // follows replaces them with the values of the payer now current.
        book_.deletePayer();
        load();
    }

    // Offers the previous text again and searches from the first payer, whichever is current.
    void startSearch()
    {
        const QString typed = QInputDialog::getText(this, "Поиск плательщика по наименованию", "Введите строку",
                                                    QLineEdit::Normal, ui::toQString(searched_));
        // Cancelling gives an empty text as well. It clears the remembered one, so the next F3
        // asks again instead of continuing.
        searched_ = ui::toDos(typed.trimmed());
        if (!searched_.empty())
            search(0);
    }

    // Storing comes first because the search reads the book: a name typed a moment ago is then
    // found too. There is no wrapping round, so once the last match is current, a further F3
    // reports that nothing was found.
    void search(int from)
    {
        store();
        const auto found = book_.findByName(searched_, from);
        // Without a match the current payer stays. Going to it again still takes its newly stored
        // numbers out of the lists.
        book_.goTo(found.value_or(book_.index()));
        load();
        if (!found) {
            wxf::wxfWinShowMessage(
                formatText("Плательщик, в наименовании которого есть введенная строка '%s',\n не найден."_win,
                           DOS2WIN(searched_)));
        }
    }

    // Fills the fields and not the book, which gets the values at the next store. Leaving without
    // a choice changes nothing. BankRS is not filled and keeps what was typed.
    void takeBank()
    {
        if (const auto bank = chooseNationalBank()) {
            currencyBank_.setText("BankName", bank->name);
            currencyBank_.setText("BankKS", bank->account);
            currencyBank_.setText("BankBIC", bank->bic);
        }
    }

    bool save() override
    {
        // Checked before storing, so a refused value does not get into the book.
        if (!currencyBank_.validate())
            return false;
        store();
        // Storing can change what the pages should show, such as which currencies are in use after
        // a special account was emptied. The fields are filled again to match.
        load();
        // writeTo works on a copy of the book, so the dialog can go on editing and save once more.
        return saveSettings([this](core::SimpleTask& open) { book_.writeTo(open); });
    }

    PayerBook book_{settings()};
    Fields payer_;
    Fields currencyBank_;
    // The text of the last search; empty means that F3 has to ask for one.
    std::string searched_;
    QTabWidget* tabs_ = new QTabWidget;
    ValueList* roubleAccounts_ = new ValueList(book_, kRoubleAccounts, kAccountLength, "Добавить счет", "Удалить счет");
    CurrencyAccountsPage* currencyAccounts_;
    QLineEdit* name_ = new QLineEdit;
    QPushButton* previous_ = makeButton("Предыдущий", [this] { step(-1); });
    QPushButton* next_ = makeButton("Следующий", [this] { step(1); });
    QPushButton* delete_ = makeButton("Удалить", [this] { deletePayer(); });
};

}  // namespace

// The currencies are read once and shared by the move of old accounts and the dialog. The accounts
// page keeps a reference to them, which holds because exec returns before they go out of scope.
void editPayers(std::string_view title, PayerPages pages)
{
    // Held until the dialog has closed. What it allows is passed on, so the dialog knows from the
    // start whether it may save.
    const SettingsLock lock;
    const Currencies currencies = readCurrencies();
    // Done before the dialog is made, since its book copies the settings on construction and would
    // not notice a later move.
    if (core::SimpleTask* open = account::getZBR_INIT())
        moveOldSaleAccounts(*open, currencies);
    TSetPlat(title, lock.maySave(), pages, currencies).exec();
}

}  // namespace tunedesk
