#include "shell/login/rights_commands.h"

#include "account/user.h"
#include "kernel/data/text/text.h"
#include "platform/os/format_text.h"
#include "shell/login/password_editor.h"
#include "shell/login/user_rights.h"
#include "view/messages.h"
#include "view/rights_check.h"

namespace shell {
namespace {

using account::Right;
using wxf::Refusal;

bool mayChangeRightsOf(std::string_view name)
{
    if (name == kAdministrator)
        wxf::wxfErrorMessage("Вы не можете изменить права 'Администратора'"_dos);
    return name != kAdministrator;
}

bool findOwnRecord(ZBR_Rights& rights)
{
    core::DTable& table = *rights.getBase();
    for (bool found = table.getFirst(); found; found = table.getNext()) {
        if (const std::optional<Grant> grant = rights.getRight(); grant && grant->number == account::getUserNum())
            return true;
    }
    return false;
}

}  // namespace

void addPerson(ZBR_Rights& rights)
{
    if (!wxf::checkRights(Right::Administrator, Refusal::Show))
        return;
    const std::optional<PasswordAnswer> answer = askPassword(PasswordForm::NewPerson);
    if (!answer)
        return;

    // The field does not keep blanks around a name, so they must not tell it from the administrator's.
    const std::string name = core::stripRight(core::stripLeft(answer->nameOrOldPassword));
    if (name.empty())
        wxf::wxfErrorMessage("Не указано имя пользователя"_dos);
    else if (mayChangeRightsOf(name))
        succeeded(rights.add(name, answer->password, Right::None));
}

void saveRights(ZBR_Rights& rights, account::RightsMask mask)
{
    const std::string name = rights.name();
    if (wxf::checkRights(Right::Administrator, Refusal::Show) && mayChangeRightsOf(name) &&
        succeeded(rights.setRights(name, mask)))
        wxf::wxfShowMessage("Права записаны"_dos);
}

void deletePerson(ZBR_Rights& rights)
{
    if (!wxf::checkRights(Right::Administrator, Refusal::Show))
        return;
    const std::string name = rights.name();
    if (name == kAdministrator)
        return wxf::wxfErrorMessage("Вы не можете удалить 'Администратора'"_dos);

    core::DTable& table = *rights.getBase();
    const core::Position position = table.getPos();
    if (!wxf::wxfAnswerMessage(formatText("Удалить '%s' ?"_dos, name)))
        return;
    if (!table.goToPos(position) || !table.deleteRecord())
        succeeded(RightsResult::WriteFailed);
}

void changePassword(ZBR_Rights& rights)
{
    const bool administrator = wxf::checkRights(Right::Administrator, Refusal::Silent);
    if (!administrator && !findOwnRecord(rights))
        return;

    const std::string name = rights.name();
    const std::optional<PasswordAnswer> answer =
        askPassword(administrator ? PasswordForm::Anothers : PasswordForm::Own);
    if (answer && (administrator || succeeded(rights.login(name, answer->nameOrOldPassword))) &&
        succeeded(rights.setPassword(name, answer->password)))
        wxf::wxfShowMessage("Пароль изменен"_dos);
}

}  // namespace shell
