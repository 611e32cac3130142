/*
 * Starts libgcrypt once, even when several threads ask at the same time.
 */
#include "platform/gost/gcrypt_start.h"

#include <gcrypt.h>

#include <mutex>

namespace platform::gost {

void startGcrypt()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P))
            return;
        gcry_check_version(nullptr);
        // Has to come before initialisation is declared finished.
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}

}  // namespace platform::gost
