#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/certs/engine.h"

#include <openssl/engine.h>
#include <openssl/err.h>

#include <mutex>

namespace platform::certs {
namespace {

Code loadEngine()
{
    // The engine is found by its id in OpenSSL's engine folder; no configuration file takes part.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
    ENGINE* engine = ENGINE_by_id("gost");
    if (!engine) {
        ERR_clear_error();
        return Code::EngineMissing;
    }
    const bool ready = ENGINE_init(engine) && ENGINE_set_default(engine, ENGINE_METHOD_ALL);
    // ENGINE_init holds its own reference, which stays for the life of the process.
    ENGINE_free(engine);
    ERR_clear_error();
    return ready ? Code::Ok : Code::EngineMissing;
}

}  // namespace

Code startEngine()
{
    static std::once_flag once;
    static Code state = Code::EngineMissing;
    std::call_once(once, [] { state = loadEngine(); });
    return state;
}

}  // namespace platform::certs
