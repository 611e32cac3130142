/*
 * Logs a person in against the rights base of a profile. logIn() prepares the bases and the
 * profile, lets identify() settle who the person is, and sets the account's rights and full name
 * only after that, so a failed attempt never reaches those two calls. identify() tries the offered
 * pair first, then asks for a first password if the base is fresh, and otherwise asks for a name
 * and password.
 */
#include "shell/login/login.h"

#include "account/queue_bases.h"
#include "account/user.h"
#include "platform/os/format_text.h"
#include "platform/ui/ui_thread.h"
#include "shell/login/login_window.h"
#include "shell/login/password_editor.h"
#include "shell/login/user_rights.h"
#include "shell/user_files.h"
#include "view/messages.h"

#include <tuple>

namespace shell {
namespace {

constexpr char kLoginSection[] = "Default";
constexpr char kLoginKey[] = "Login";

std::string loginFile()
{
    return account::getUserPath() + "login.ini";
}

void rememberName(std::string_view name)
{
    // It only saves picking the name next time. The same name again leaves the file alone, and the start spares the
    // disk a replacement and its syncs.
    core::SimpleTask file = core::readTask(loginFile());
    if (file.record(kLoginSection).asString(kLoginKey) == name)
        return;
    file.setRec(kLoginSection).add(kLoginKey, name);
    // The login goes on even if the name could not be saved, so the result is dropped on purpose.
    std::ignore = file.writeFile(loginFile());
}

// The name is fixed as kAdministrator and just the password is asked for. The pair is returned
// only once the base has taken that password.
std::optional<Credentials> askFirstPassword(ZBR_Rights& rights)
{
    const std::optional<PasswordAnswer> answer = askPassword(PasswordForm::Anothers);
    if (!answer || !succeeded(rights.setPassword(kAdministrator, answer->password)))
        return std::nullopt;
    return Credentials{std::string(kAdministrator), answer->password};
}

/// On success the person's record is current.
std::optional<Credentials> identify(ZBR_Rights& rights, const Credentials& offered, bool fresh, Asking asking)
{
    // A refused pair is no error yet: the code goes on to the ways of asking below.
    if (!offered.name.empty() && rights.login(offered.name, offered.password) == RightsResult::Ok)
        return offered;
    // Stands before both forms, so under Asking::Never neither opens, not even for a fresh base.
    if (asking == Asking::Never)
        return std::nullopt;
    if (fresh)
        return askFirstPassword(rights);

    const std::vector<std::string> names = rights.names();
    if (names.empty()) {
        succeeded(RightsResult::NoSuchPerson);
        return std::nullopt;
    }
    return askLogin(names, core::readTask(loginFile()).record(kLoginSection).asString(kLoginKey),
                    [&](const Credentials& typed) { return succeeded(rights.login(typed.name, typed.password)); });
}

}  // namespace

std::optional<Credentials> logIn(std::string_view profile, const Credentials& offered, Asking asking)
{
    account::initAllBase();
    if (account::initUser(profile) != account::UserResult::Ok) {
        wxf::wxfErrorMessage(formatText("Ошибка инициализации пользователя '%s'"_dos, profile));
        succeeded(RightsResult::NotOpen);
        return std::nullopt;
    }

    ZBR_Rights rights = userRightsBase();
    if (!succeeded(rights.open()))
        return std::nullopt;
    // Read before identify(), which may set the first password, and used again after it.
    const bool fresh = rights.isFresh();
    const std::optional<Credentials> person = identify(rights, offered, fresh, asking);
    if (!person)
        return std::nullopt;

    // Relies on identify() having left the person's record current; value() throws if there is no
    // grant.
    const Grant grant = rights.getRight().value();
    account::setUserRights(static_cast<std::int16_t>(grant.number), grant.rights);
    account::setFullName(person->name);
    if (!fresh)
        rememberName(person->name);
    ui::repaintWindows();
    return person;
}

}  // namespace shell
