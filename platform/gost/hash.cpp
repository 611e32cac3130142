/*
 * Wraps a libgcrypt digest handle that Hasher opens, feeds and closes; failing to open it ends the
 * process, so the other methods can rely on it.
 */
#include "platform/gost/gcrypt_start.h"
#include "platform/gost/gost.h"

#include <gcrypt.h>

#include <cstdlib>
#include <cstring>

namespace platform::gost {

struct Hasher::Handle {
    gcry_md_hd_t md = nullptr;
};

Hasher::Hasher() : handle_(new Handle)
{
    startGcrypt();
    // The plain algorithm carries the test S-box of the standard's example; the "_CP" one another.
    if (gcry_md_open(&handle_->md, GCRY_MD_GOSTR3411_94, 0) != 0)
        std::abort();
}

Hasher::~Hasher()
{
    gcry_md_close(handle_->md);
    delete handle_;
}

void Hasher::update(std::string_view bytes)
{
    gcry_md_write(handle_->md, bytes.data(), bytes.size());
}

Digest Hasher::finish()
{
    Digest digest;
    // gcry_md_read finalises the digest and returns memory inside the handle, so the copy must
    // precede the reset, which readies the hasher for another message.
    std::memcpy(digest.data(), gcry_md_read(handle_->md, GCRY_MD_GOSTR3411_94), digest.size());
    gcry_md_reset(handle_->md);
    return digest;
}

Digest hashWithTestParameters(std::string_view bytes)
{
    Hasher hasher;
    hasher.update(bytes);
    return hasher.finish();
}

}  // namespace platform::gost
