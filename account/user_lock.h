#pragma once

namespace account {

/// Work that two workstations of one user folder must not do at once. The number is a byte of zbr_lock.tmp.
enum class LockSlot {
    Signing = 1,
    Decoding = 2,
    Session = 3,
    CryptoSettings = 4,
    Processing = 5,
    JournalUse = 7,
    JournalFile = 8,
    Import = 10,
};

/// False when another process holds the slot or the lock file cannot be opened. Always true without the share mode.
[[nodiscard]] bool lockUserMode(LockSlot slot);
void unlockUserMode(LockSlot slot);

/// Holds a slot for a scope, if it could be taken.
class UserLock {
public:
    explicit UserLock(LockSlot slot) : slot_(slot), held_(lockUserMode(slot)) {}
    ~UserLock()
    {
        if (held_)
            unlockUserMode(slot_);
    }
    UserLock(const UserLock&) = delete;
    UserLock& operator=(const UserLock&) = delete;

    explicit operator bool() const { return held_; }

private:
    LockSlot slot_;
    bool held_;
};

}  // namespace account
