/*
 * Turns the host, the installation's canonical path and the folded name into the name of a lock
 * file, and tries to lock that file for as long as the guard lives.
 */
#include "shell/startup/instance_guard.h"

#include "account/user.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/ui/application.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSysInfo>

namespace shell {
namespace {

/// The same however the installation's path is spelt. Workstations may share a home folder, hence the host's name.
std::string guardFile(std::string_view name)
{
    const QFileInfo installation(platform::resolvePath(platform::absolutePath(account::remakePath("."))));
    const QString place = QSysInfo::machineHostName() + '\n' + installation.canonicalFilePath() + '\n';
    const QByteArray hash = QCryptographicHash::hash(
        place.toUtf8() + QByteArray::fromStdString(platform::foldedName(name)), QCryptographicHash::Sha256);
    // Half of the 32-byte hash, which makes a file name of 32 hex digits.
    constexpr qsizetype kNamedBytes = 16;
    const std::string named = platform::hexText(hash.first(kNamedBytes).toStdString(), platform::HexCase::Lower);
    return platform::storedPath(ui::configFolder().toStdString() + '/' + named + ".lock");
}

}  // namespace

// file_ is declared before taken_ and so is set first, which the test of file_ needs. If the file
// does not open, taken_ is false.
InstanceGuard::InstanceGuard(std::string_view name)
    : file_(platform::File::open(guardFile(name), {platform::Access::ReadWrite, platform::Create::IfMissing})),
      taken_(file_ && !file_->tryLock(0, 1))
{}

}  // namespace shell
