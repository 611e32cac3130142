#include "crypto/beta/keys/key_generation.h"

#include "account/user.h"
#include "crypto/beta/keys/keystroke_dialog.h"
#include "crypto/beta/library_error.h"
#include "crypto/beta/settings.h"
#include "crypto/providers/shared/dialogs/carrier_question.h"
#include "platform/certs/carrier.h"
#include "platform/certs/keys.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace sealbeta {

namespace certs = platform::certs;
using certs::Code;

namespace {

constexpr std::string_view kAlgorithm = "ECR3410";

int reported(Code code, const WinText& step)
{
    showMesproError(code, step);
    return certs::number(code);
}

/// 0 with the carrier made, 13 when the user would not have the one there replaced, else the code after a message.
/// `replaced` tells whether the user agreed to lose what was there. The question comes whenever the path finds a
/// carrier, also one that the floppy finds only in the folder every installation once shared.
int createCarrier(const std::string& path, bool& replaced)
{
    Code code = certs::checkCarrier(path) == Code::Ok ? Code::CarrierExists : certs::createCarrier(path, false);
    if (code == Code::CarrierExists) {
        if (!providers::replaceCarrierConfirmed(path, providers::carrierOwners(path, kKeySection)))
            return kCarrierExists;
        code = certs::createCarrier(path, true);
        replaced = code == Code::Ok;
    }
    return code == Code::Ok ? kMakeOk : reported(code, "Генерация ключевого носителя"_win);
}

}  // namespace

int makeKey(bool createCarrier, std::string_view carrierPath, std::string_view password)
{
    const std::string path = account::remakePath(carrierPath.empty() ? kFloppy : carrierPath);
    // A key already on the carrier is its owner's working key: only the question above may let it go.
    bool replaced = false;
    if (createCarrier) {
        // The keystrokes add to the system's randomness; the key never depends on them alone.
        if (!gatherKeystrokes())
            return reported(Code::Cancelled, "Инициализация случайных чисел"_win);
        if (const int code = sealbeta::createCarrier(path, replaced); code != kMakeOk)
            return code;
    } else if (const Code code = certs::checkCarrier(path); code != Code::Ok) {
        return reported(code, "Чтение ключевого носителя"_win);
    }
    const auto key = certs::generateKey(path, {.algorithm = std::string(kAlgorithm),
                                               .password = std::string(password),
                                               .file = std::string(kSecretKeyFile),
                                               .replace = replaced});
    return key ? kMakeOk : reported(key.code(), "Генерация секретного ключа"_win);
}

int protectKey(std::string_view carrierPath, std::string_view keyFile, std::string_view password)
{
    if (!carrierPath.empty()) {
        if (const Code code = certs::checkCarrier(account::remakePath(carrierPath)); code != Code::Ok)
            return reported(code, "Инициализация библиотеки"_win);
    }
    const Code code = certs::changeKeyFilePassword(account::remakePath(keyFile), "", password);
    return code == Code::Ok ? kMakeOk : reported(code, "Шифрование секретного ключа"_win);
}

}  // namespace sealbeta
