#include "account/user.h"
#include "contracts/session_coder.h"
#include "platform/os/export_guard.h"
#include "platform/os/format_text.h"

namespace passcoder {
namespace {

/// What a bank expects unless it has issued another key, which then goes into SetMod/SessionKey.
constexpr char kDefaultKey[] = "nudo_fix";

/// Passes everything unchanged. The documents themselves are signed and encrypted.
class CodeSessSimple final : public contracts::ACodeSes {
public:
    std::string name() const override { return " Простейший кодировщик. Версия 1.0"_dos; }
    std::optional<std::string> encode(std::string_view bytes) override { return std::string(bytes); }
    std::optional<std::string> decode(std::string_view bytes) override { return std::string(bytes); }

    /// The terminating zero is part of the key.
    std::optional<std::string> sessionKey() override { return (key_.empty() ? kDefaultKey : key_) + '\0'; }

    std::string errorText(int number) const override
    {
        switch (number) {
        case 0:
            return "Ошибки нет"_dos;
        case 1:
            return "Не хватает памяти"_dos;
        default:
            return formatText("Нет описания для ошибки %d"_dos, number);
        }
    }

private:
    std::string key_ = account::settingText("SetMod", "SessionKey");
};

}  // namespace
}  // namespace passcoder

EXPORTED std::unique_ptr<contracts::ACodeSes> _getPlugin()
{
    return platform::guardExport(std::unique_ptr<contracts::ACodeSes>(),
                                 [&] { return std::make_unique<passcoder::CodeSessSimple>(); });
}
CHECK_EXPORT(contracts::kGetPlugin, _getPlugin);
