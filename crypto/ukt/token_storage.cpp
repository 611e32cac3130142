#include "crypto/ukt/token_storage.h"

namespace ukt {

int readTokenFile(std::string_view, std::string&)
{
    return ZBR_BAD_TOKEN_PATH;
}

int writeTokenFile(std::string_view, std::string_view)
{
    return ZBR_BAD_TOKEN_PATH;
}

int removeTokenFile(std::string_view)
{
    return ZBR_BAD_TOKEN_PATH;
}

ETokenPasswordCallbackFun setTokenPasswordCallback(ETokenPasswordCallbackFun callback)
{
    return callback;
}

}  // namespace ukt
