/*
 * Joins the parameters page and the signatures page in one modal dialog and writes both back to
 * the task settings on confirmation. The pages work on copies, so cancelling leaves the records as
 * they were. Changes of pass phrases are the exception: they run at once, by what the controls
 * show, and do not wait for saving.
 */
#include "crypto/rsa/dialogs/settings_dialog.h"

#include "account/user_lock.h"
#include "crypto/providers/shared/task_settings.h"
#include "crypto/rsa/dialogs/parameters_page.h"
#include "crypto/rsa/dialogs/pass_phrase_dialogs.h"
#include "crypto/rsa/dialogs/signatures_page.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/help.h"
#include "platform/ui/text.h"
#include "view/messages.h"
#include "view/rights_check.h"

#include <QDialog>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sealomega {
namespace {

constexpr int kHelpTopic = 101;
constexpr int kSignaturesHelpTopic = 102;
constexpr int kWidthInCharacters = 84;

// Takes the lock first and looks at the rights only once it is held. A lock held elsewhere is
// reported, while a missing right merely leaves the save button disabled.
bool maySave()
{
    if (account::lockUserMode(account::LockSlot::CryptoSettings))
        return wxf::checkRights(wxf::Right::Settings, wxf::Refusal::Silent);
    wxf::wxfErrorMessage("Установки редактирует другой пользователь. Вы не сможете сохранить изменения"_dos);
    return false;
}

// Both records are held by reference and written in place by save(), so they must outlive the
// dialog.
class TsetRSA final : public QDialog {
public:
    TsetRSA(const WinText& caption, core::SimpleRecord& settings, core::SimpleSection& signatures, bool canSave)
        : QDialog(ui::dialogParent()), settings_(settings), signatures_(signatures),
          parametersPage_(new ParametersPage(Settings::from(settings))),
          signaturesPage_(new SignaturesPage(
              signatures, {.changePassPhrase = [this](const std::string& name) { changePassPhrase(name); },
                           .changeAllPassPhrases = [this] { showChangeAllPassPhrases(*this, typedSettings()); }}))
    {
        setWindowTitle(ui::toQString(caption));
        ui::setHelpTopic(*this, kHelpTopic);
        auto* pages = new QTabWidget;
        pages->addTab(parametersPage_, "Параметры");
        pages->addTab(signaturesPage_, "Подписи");
        ui::setHelpTopic(*signaturesPage_, kSignaturesHelpTopic);
        pages->setCurrentWidget(signaturesPage_);
        pages->setMinimumWidth(fontMetrics().averageCharWidth() * kWidthInCharacters);

        const ui::ConfirmButtons buttons = ui::confirmButtons(*this, "Сохранить", [this] { save(); });

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pages);
        layout->addWidget(buttons.box);
        buttons.confirm->setDefault(true);
        buttons.confirm->setEnabled(canSave);
    }

private:
    // Read from the controls and not from storage, so a path just typed is used for changing pass
    // phrases even before it is saved. Paths are located here only; save() stores them as the page
    // gives them.
    [[nodiscard]] Settings typedSettings() const { return parametersPage_->settings().located(); }

    void changePassPhrase(const std::string& signature)
    {
        const Settings settings = typedSettings();
        // The place is checked before the name, so the refusal for keys on a device appears even
        // when no signature is selected. With keys in files, an empty name does nothing.
        if (settings.publicPlace != KeyPlace::File || settings.secretPlace != KeyPlace::File)
            wxf::wxfErrorMessage("Вы не можете поменять пароль у ключа, хранящегося на TM-устройстве"_dos);
        else if (!signature.empty())
            showChangePassPhrase(*this, signature, settings);
    }

    // saveTask() takes no arguments and saves the shared records, so they have to be changed
    // first. The copies made beforehand put them back if the write fails, and the dialog then
    // stays open with the user's input.
    void save()
    {
        const core::SimpleRecord formerSettings = settings_;
        const core::SimpleSection formerSignatures = signatures_;
        parametersPage_->settings().storeIn(settings_);
        // Without keep the former signatures are replaced. An empty list is stored as one empty
        // record, which SignaturesPage skips when it loads.
        providers::copySection(&signaturesPage_->signatures(), &signatures_, {.addEmpty = true});
        if (providers::saveTask())
            return accept();

        // The program must not work by settings that the next start will not find.
        settings_ = formerSettings;
        signatures_ = formerSignatures;
        wxf::errMsg(wxf::ErrorText::WriteDisk);
    }

    core::SimpleRecord& settings_;
    core::SimpleSection& signatures_;
    ParametersPage* const parametersPage_;
    SignaturesPage* const signaturesPage_;
};

}  // namespace

// Does nothing when there is no settings record, as when no user is open; the lock is not taken
// then either.
void editSettings(const WinText& caption)
{
    if (core::SimpleRecord* const settings = providers::getTaskRec(kSettingsSection).record)
        TsetRSA(caption, *settings, *providers::getSection(kKeySection), maySave()).exec();
}

}  // namespace sealomega
