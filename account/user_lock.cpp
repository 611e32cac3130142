#include "account/user_lock.h"

#include "account/lock_file.h"
#include "account/user.h"
#include "kernel/data/io/share.h"

#include <map>

namespace account {
namespace {

constexpr int kLockRetries = 20;

struct LockFile {
    std::optional<platform::File> file;
    std::map<LockSlot, int> depths;  // the system's locks do not nest
};

LockFile& lockFile()
{
    static LockFile instance;
    return instance;
}

}  // namespace

std::string lockFilePath()
{
    return getUserPath() + "zbr_lock.tmp";
}

void followShareMode()
{
    if (!core::getShareMode())
        closeLockFile();
    else if (!lockFile().file)
        lockFile().file = core::openShare(lockFilePath(), platform::Access::ReadWrite, core::ShareType::Shared,
                                          platform::Create::IfMissing);
}

// The file is never deleted: a newcomer would lock another file than those who still hold this one.
void closeLockFile()
{
    lockFile() = {};
}

bool lockUserMode(LockSlot slot)
{
    if (!core::getShareMode())
        return true;
    auto& [file, depths] = lockFile();
    if (!file || !core::lockShare(*file, static_cast<int>(slot), 1, kLockRetries))
        return false;
    ++depths[slot];
    return true;
}

void unlockUserMode(LockSlot slot)
{
    auto& [file, depths] = lockFile();
    if (file && depths[slot] > 0 && --depths[slot] == 0)
        core::unlockShare(*file, static_cast<int>(slot), 1);
}

}  // namespace account
