// enrolreply serves the bank's answers to a registration: it opens them in the certificate window, applies the switch
// signal, and describes them in the lists' quick view.

#include "account/queue_row.h"
#include "contracts/document_type.h"
#include "contracts/shell_services.h"
#include "enrol/reply/answer.h"
#include "enrol/reply/bank_origin.h"
#include "enrol/reply/certificate_answer.h"
#include "enrol/reply/switch_signal.h"
#include "enrol/reply/window/certificate_window.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_name.h"
#include "platform/os/format_text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"
#include "view/host.h"
#include "view/messages.h"

namespace enrolreply {
namespace {

using contracts::ShowResult;

// What the window needs to know for one type of answer. The finish caption stays empty for the
// types that have no closing step after their certificates.
struct Opening {
    WindowMode mode;
    WinText caption;
    WinText finishCaption;
};

// Any number may come in, since it is read from a queue row. The switch signal and its
// confirmation are known types but have no window, so they end in the default branch together with
// unknown numbers, and the caller decides what to tell the user.
std::optional<Opening> openingOf(int type)
{
    switch (AnswerType{type}) {
    case AnswerType::UserCertificate:
        return Opening{WindowMode::UserCertificate, "Сертификат открытого ключа подписи"_win, {}};
    case AnswerType::CipherSwitchData:
        return Opening{WindowMode::CipherSwitch, "Данные для перехода на новую систему шифрования"_win,
                       "Сообщить о готовности к подключению"_win};
    case AnswerType::NewOrganisationData:
        return Opening{WindowMode::NewOrganisation, "Данные для подключения новой организации"_win,
                       "Выполнить процедуру подключения"_win};
    case AnswerType::BankCertificateUpdate:
        return Opening{WindowMode::BankCertificate, "Новый сертификат банка"_win, {}};
    default:
        return std::nullopt;
    }
}

void showAnswer(const Opening& opening, const std::string& path, AnswerOrigin origin, QWidget* mainWindow)
{
    // Declared before the window, which works on it by reference, so it is destroyed after the
    // window.
    CertificateAnswer answer(path, opening.mode);
    // The origin is set before the window opens. Without it the answer would count as neither
    // decoded nor signed, and installing would ask the user even about a proper answer of the
    // bank.
    answer.setOrigin(std::move(origin));
    answer.load(true);
    QWidget* above = ui::dialogParent();
    TfCert window(answer, {ui::toQString(opening.caption), ui::toQString(opening.finishCaption)},
                  above ? above : mainWindow);
    window.exec();
}

// Writes the quick view's lines for an answer that must be opened to be described. It sets no
// origin, because nothing is installed from here, and it leaves out the help page, which has no
// place among the lines.
void describe(int type, std::string_view path, const contracts::AddLine& addLine)
{
    // Captions and names are held in the Windows encoding, while the list takes DOS text, so each
    // line is converted on its way out.
    const auto say = [&addLine](const WinText& line) { addLine(WIN2DOS(line)); };
    const auto opening = openingOf(type);
    if (!opening || opening->mode == WindowMode::BankCertificate)
        return say("???"_win);

    CertificateAnswer answer(std::string(path), opening->mode);
    answer.load(false);
    say(opening->caption);
    if (opening->mode == WindowMode::UserCertificate) {
        // The current row may be missing, for example when the letter could not be read; the line
        // is then written with an empty name.
        const CertificateRow* current = answer.certificates.current();
        return say(formatText("Наименование - %s"_win, current ? current->name : WinText()));
    }
    say("Содержит сертификаты:"_win);
    for (const CertificateRow& row : answer.certificates.allRows())
        say(row.name);
}

}  // namespace

// Entry point for opening an answer from the lists. The checks run from the cheapest on: the type,
// the name, the main window, and only then the file. Every path returns Failed, also after the
// window was shown or the signal applied.
EXPORTED ShowResult _showTask(int type, std::string_view fileName, std::string_view folder, std::string_view comment,
                              bool /*exact*/)
{
    return platform::guardExport(ShowResult::Failed, [&] {
        if (AnswerType{type} == AnswerType::CipherSwitchConfirmation) {
            wxf::wxfWinShowMessage("Документ нельзя редактировать."_win);
            return ShowResult::Failed;
        }
        // The name comes from a queue row, so it may only name a file in that folder.
        const std::optional<std::string> path =
            fileName.empty() ? std::optional(core::checkPath(folder)) : platform::joinPlainName(folder, fileName);
        if (!path) {
            wxf::errMsg(wxf::ErrorText::ReadRequest);
            return ShowResult::Failed;
        }
        // This binds the main program's function and does not call it yet. The call comes only
        // when a window is really to be shown.
        auto* mainWindow = core::getFunction(wxf::getMainModule(), contracts::kGetMainApplication);
        if (!mainWindow) {
            wxf::wxfWinErrorMessage("Ошибка получения ссылки на главное приложение"_win);
            return ShowResult::Failed;
        }

        // Handled before openingOf, which has no entry for the signal and would lead to the
        // message that the request is not implemented.
        if (AnswerType{type} == AnswerType::CipherSwitchSignal) {
            if (fileName.empty() || acceptOrigin(originOf(folder, fileName, comment)))
                applySwitchSignal(*path);
            return ShowResult::Failed;
        }
        // From here on a file is needed: with an empty name the path is the folder argument
        // itself, which only the signal above makes use of.
        if (fileName.empty())
            return ShowResult::Failed;
        const auto opening = openingOf(type);
        if (!opening) {
            wxf::wxfWinErrorMessage("Обработка данного запроса не реализована !"_win);
            return ShowResult::Failed;
        }
        // The origin is only determined here. The user is asked about it when he installs, so an
        // answer from an unknown sender can still be looked at.
        showAnswer(*opening, *path, originOf(folder, fileName, comment), mainWindow());
        return ShowResult::Failed;
    });
}
CHECK_EXPORT(contracts::kShowTask, _showTask);

EXPORTED bool _QUICK_VIEW(core::DTable& row, std::string_view path, bool /*exact*/, int /*lineLimit*/,
                          const contracts::AddLine& addLine)
{
    return platform::guardExport(false, [&] {
        const int type = account::QueueRow(row).type();
        switch (AnswerType{type}) {
        case AnswerType::CipherSwitchConfirmation:
            addLine("Подтверждение перехода на новую систему шифрования."_dos);
            break;
        case AnswerType::CipherSwitchSignal:
            addLine("Сигнал перехода на новую систему шифрования"_dos);
            break;
        case AnswerType::BankCertificateUpdate:
            addLine("Обновление сертификата банка"_dos);
            break;
        default:
            describe(type, path, addLine);
        }
        return true;
    });
}
CHECK_EXPORT(contracts::kQuickView, _QUICK_VIEW);

}  // namespace enrolreply
