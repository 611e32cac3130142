#include "crypto/rsa/runs/document_coder.h"

#include "account/user.h"
#include "crypto/providers/shared/pif_document.h"
#include "crypto/providers/shared/row_files.h"
#include "kernel/data/io/paths.h"
#include "platform/os/file_system.h"
#include "view/files.h"
#include "view/messages.h"

#include <algorithm>

namespace sealomega {
namespace {

using rsa::EngineExitCode;
using wxf::PifResult;

constexpr std::string_view kPifEnd = "\n[*END*]\n";
constexpr std::string_view kWrongPassword = "Неверный пароль"_dos;

/// Puts a readable copy of the signed document, from the section of its type on, in front of the file.
PifResult buildPif(const std::string& path, const std::string& typeName)
{
    const auto message = platform::readFile(path);
    if (!message)
        return PifResult::CannotRead;
    const std::size_t section = message->find('[' + typeName);
    if (section == std::string::npos)
        return PifResult::NoRecord;
    const std::string pif = message->substr(section).append(kPifEnd).append(*message);
    return platform::writeFile(path, pif, platform::Durability::Scratch) ? PifResult::Done : PifResult::CannotWrite;
}

}  // namespace

// All but the first line; a document of one unfinished line is taken whole.
std::optional<std::string_view> DocumentCoder::acceptancePart(std::string_view document)
{
    return document.substr(document.find('\n') + 1);
}

bool DocumentCoder::sign(const std::string& input, const std::string& output)
{
    return judge(engine_.sign(input, output, signer_.ident, signer_.password),
                 "Ошибка %d при подписывании файла!\nОбратитесь к администратору системы!"_dos);
}

std::optional<std::string> DocumentCoder::keyId()
{
    return engine_.signerList().at(0);
}

// A signed message that is not encrypted opens without the pass phrase. Its content is put beside it, where the
// sweep at the next start finds it should the run die meanwhile.
std::optional<std::string> DocumentCoder::signedContent(const std::string& signedFile)
{
    providers::ScratchFile content(core::getFilePath(signedFile));
    if (engine_.decode(signedFile, content.path(), signer_.password) != EngineExitCode::Success)
        return std::nullopt;
    return platform::readFile(content.path());
}

bool DocumentCoder::complete(const std::string& signedFile, int type)
{
    return providers::completePif(
        type, [&](const std::string& typeName) { return buildPif(signedFile, typeName); },
        [&] { return sign(signedFile, signedFile); });
}

bool DocumentCoder::encrypt(const std::string& input, const std::string& output)
{
    return judge(engine_.code(input, output, {&bankKey_, 1}),
                 "Ошибка %d при кодировании файла\nОбратитесь к администратору системы!"_dos);
}

providers::Decoding DocumentCoder::decode(const std::string& input, const std::string& output)
{
    using providers::Verdict;
    if (engine_.decode(input, output, signer_.password) != EngineExitCode::Success) {
        if (engine_.passPhraseRefused()) {
            providers::report(attendance_, kWrongPassword);
            return {Verdict::KeyRefused};
        }
        needsProtocol_ = true;
        return providers::failedBecause(engine_.failure());
    }
    // A keyring decodes to nothing, which only the protocol tells.
    if (!platform::isFile(output)) {
        needsProtocol_ = true;
        return providers::failedBecause({});
    }
    return {std::ranges::count(engine_.signerList(), bankKey_) > 0 ? Verdict::SignedByBank : Verdict::NotSignedByBank};
}

std::string DocumentCoder::signerListHeader(std::string_view document)
{
    providers::ScratchFile part(account::getUserPath());
    providers::ScratchFile content(account::getUserPath());
    if (!part.write(*acceptancePart(document)) ||
        engine_.decode(part.path(), content.path(), signer_.password) != EngineExitCode::Success ||
        engine_.signerList().empty())
        return {};

    std::string header = "*";
    for (const std::string& signer : engine_.signerList())
        header += signer + '|';
    return header;
}

bool DocumentCoder::judge(EngineExitCode code, std::string_view failure)
{
    if (code == EngineExitCode::Success)
        return true;
    needsProtocol_ = code != EngineExitCode::SigningFailed;
    wxf::wxfErrorMessage(needsProtocol_ ? formatText(failure, code) : std::string(kWrongPassword));
    return false;
}

}  // namespace sealomega
