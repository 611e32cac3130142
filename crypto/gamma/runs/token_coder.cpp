/*
 * Drives the token library for one signature: it signs, encrypts, decodes and checks files, and
 * finds the parts of documents and signed files that these steps need. Signing, encrypting,
 * decoding and checking each make a new Context and call preparePasswordPrompt with the secret
 * folder before the library call that takes the password. The coder holds its signature and the
 * bank's name by reference, so both must outlive it. Failures pass through fail() and complain(),
 * which are mute in a silent run, while decode() hands its failures back to the caller as a
 * result.
 */
#include "crypto/gamma/runs/token_coder.h"

#include "account/user.h"
#include "crypto/gamma/keys/key_entries.h"
#include "crypto/gamma/token/library.h"
#include "crypto/providers/shared/pif_document.h"
#include "crypto/providers/shared/row_files.h"
#include "crypto/ukt/signed_file.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <algorithm>
#include <charconv>

namespace sealgamma {
namespace {

using providers::Attendance;
using providers::Decoding;
using providers::Verdict;

constexpr std::string_view kPaymentLine = "PAYMENT";
constexpr std::string_view kPifEnd = "\n[*END*]\n";
// An empty line as buildPif looks for it; a bare line feed does not count.
constexpr std::string_view kLineEnd = "\r\n";

/// Each line with its line feed; the last may have none.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Without a line feed find() gives npos, so the minimum picks the last character and the
        // rest of the text becomes the last line: "a\nb" gives "a\n" and "b". The loop condition
        // keeps size() - 1 from wrapping on empty text.
        const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

}  // namespace

// The result is a view into the document, so it lives no longer than the document does.
std::optional<std::string_view> paymentPart(std::string_view document)
{
    for (std::size_t start = 0; start < document.size();) {
        const std::size_t end = std::min(document.find('\n', start), document.size() - 1) + 1;
        // Only the start of the line is compared, so "PAYMENTS = 1" matches and " PAYMENT" does
        // not. When the match is the last line, end equals the size and the part is empty, which
        // differs from nothing found.
        if (document.substr(start).starts_with(kPaymentLine))
            return document.substr(end);
        start = end;
    }
    return std::nullopt;
}

wxf::PifResult buildPif(const std::string& path, std::string_view typeName)
{
    using wxf::PifResult;
    // The whole file is in memory before the write, since the same path is read and then replaced.
    const auto file = platform::readFile(path);
    if (!file)
        return PifResult::CannotRead;
    const std::string marker = formatText("[%s]\r\n", typeName);
    std::string block;
    bool inBlock = false;
    for (const std::string_view line : linesOf(*file)) {
        // Once the marker is met, the flag stays set, so a later section header would be copied
        // too if no empty line came before it. The marker must be the whole line, CR LF included.
        inBlock = inBlock || line == marker;
        if (!inBlock)
            continue;
        block += line;
        if (line == kLineEnd) {
            const std::string pif = block.append(kPifEnd).append(*file);
            return platform::writeFile(path, pif, platform::Durability::Scratch) ? PifResult::Done
                                                                                 : PifResult::CannotWrite;
        }
    }
    // Reached both when the section is absent and when no empty line ends it; the file is then
    // untouched.
    return PifResult::CannotReplace;
}

std::optional<std::string_view> TokenCoder::acceptancePart(std::string_view document)
{
    return paymentPart(document);
}

bool TokenCoder::sign(const std::string& input, const std::string& output)
{
    preparePasswordPrompt(signature_.secretFolder);
    Context context;
    if (const int code = createEContext(context); code != ZBR_OK)
        return fail(code, "Инициализация контекста подписи"_win);
    // Input and output may be one path: complete() signs a file in place this way. The password is
    // first used here, hence complain() and not fail(), so that a wrong one gets its own message.
    const int code = I_ZBRMakeSignFile(context.get(), input.c_str(), output.c_str(), signature_.publicFolder.c_str(),
                                       signature_.secretFolder.c_str(), signature_.name.bytes().c_str(),
                                       signature_.password.bytes().c_str());
    return code == ZBR_OK || complain(code, "Подпись файла"_win);
}

// The signed file holds its data as it stands, behind "01" and its length, and before whole signatures
// (docs/formats/ukt-files.md).
std::optional<std::string> TokenCoder::signedContent(const std::string& signedFile)
{
    const auto file = platform::readFile(signedFile);
    if (!file || file->size() < ukt::kSignedHeaderSize || !file->starts_with("01"))
        return std::nullopt;
    // After "01" come the decimal digits of the length, ended by a zero byte or by the end of the
    // header.
    const std::string_view header = std::string_view(*file).substr(2, ukt::kSignedHeaderSize - 2);
    const std::string_view digits = header.substr(0, header.find('\0'));
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    const std::size_t rest = file->size() - ukt::kSignedHeaderSize;
    // All the digits must be consumed, so "12x" is refused, as is a number too large for size_t.
    // The test length > rest has to stand before the subtraction, which would wrap otherwise.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || length > rest ||
        (rest - length) % ukt::kSignatureSize != 0)
        return std::nullopt;
    return file->substr(ukt::kSignedHeaderSize, length);
}

std::optional<std::string> TokenCoder::keyId()
{
    // No secret folder and an empty password are passed: the id is read from the public side of
    // the key.
    const auto key = readKey(signature_.publicFolder, std::nullopt, signature_.name, {});
    return key ? std::optional(key->keyId) : std::nullopt;
}

// Supplies the two steps, building the block and signing the result in place; completePif decides
// when they run.
bool TokenCoder::complete(const std::string& signedFile, int type)
{
    return providers::completePif(
        type, [&](const std::string& typeName) { return buildPif(signedFile, typeName); },
        [&] {
            if (sign(signedFile, signedFile))
                return true;
            wxf::wxfErrorMessage("Неверный пароль"_dos);
            return false;
        });
}

bool TokenCoder::encrypt(const std::string& input, const std::string& output)
{
    Context context;
    if (const int code = createEContext(context); code != ZBR_OK)
        return fail(code, "Создание контекста шифрования"_win);

    // The bank's public key is one of the signer's own public keys.
    preparePasswordPrompt(signature_.secretFolder);
    const char* const folder = signature_.publicFolder.c_str();
    // The recipient has to be in the context before the file is encoded. The folder is passed
    // twice, once for the signer's public key and once for the bank's.
    if (const int code =
            I_ZBRAddToEContext(context.get(), folder, signature_.secretFolder.c_str(), signature_.name.bytes().c_str(),
                               signature_.password.bytes().c_str(), folder, bankKey_.bytes().c_str(), 0);
        code != ZBR_OK)
        return fail(code, "Добавление получателя шифрования"_win);

    const auto encode = packs_ ? I_ZBREncodePackFile : I_ZBREncodeFile;
    if (const int code = encode(context.get(), input.c_str(), output.c_str()); code != ZBR_OK)
        return fail(code, "Шифрование файла"_win);
    return true;
}

providers::Decoding TokenCoder::decode(const std::string& input, const std::string& output)
{
    // Shows nothing by itself: the text of the failure travels in the result.
    const auto failed = [](int code, const WinText& step) {
        return providers::failedBecause(libraryError(code, step));
    };
    Context context;
    if (const int code = createDContext(context); code != ZBR_OK)
        return failed(code, "Расшифровка файла (Создание контекста)"_win);

    preparePasswordPrompt(signature_.secretFolder);
    const char* const folder = signature_.publicFolder.c_str();
    const int code =
        I_ZBRAddToDContext(context.get(), folder, signature_.secretFolder.c_str(), signature_.name.bytes().c_str(),
                           signature_.password.bytes().c_str(), folder, bankKey_.bytes().c_str(), 0);
    // The key is read anew for each document, so the first one meets a wrong password, and is not to blame.
    if (code == ZBR_WRONG_PASSWORD) {
        tellWrongPassword();
        return {Verdict::KeyRefused};
    }
    if (code != ZBR_OK)
        return failed(code, "Расшифровка файла (Установка получателя)"_win);
    if (const int decoded = I_ZBRDecodeFile(input.c_str(), output.c_str(), context.get()); decoded != ZBR_OK)
        return failed(decoded, "Расшифровка файла"_win);

    // The signers are known to the context only after decoding. One equal name among them is
    // enough, and the output is already written whichever verdict is given.
    return {std::ranges::count(signersOf(context.get()), bankKey_) > 0 ? Verdict::SignedByBank
                                                                       : Verdict::NotSignedByBank};
}

std::string TokenCoder::signerListHeader(std::string_view document)
{
    providers::ScratchFile part(account::getUserPath());
    // The library checks a file, so the part is written to a scratch one first. A document without
    // a payment line gives an empty part, which passes the check with no signers and yields "$\n";
    // an empty result means failure.
    if (!part.write(paymentPart(document).value_or("")))
        return {};

    Context context;
    // The comma first reports the failure, then gives the empty header as the result.
    if (const int code = createDContext(context); code != ZBR_OK)
        return fail(code, "Расшифровка файла (Создание контекста)"_win), std::string();
    preparePasswordPrompt(signature_.secretFolder);
    const char* const folder = signature_.publicFolder.c_str();
    // All public keys of the folder are added, because the signers of the part are not known
    // beforehand.
    const int code =
        I_ZBRAddAllPubKeysToDContext(context.get(), folder, signature_.secretFolder.c_str(),
                                     signature_.name.bytes().c_str(), signature_.password.bytes().c_str(), folder);
    if (code != ZBR_OK)
        return complain(code, "Расшифровка файла (Установка получателя)"_win), std::string();
    if (const int checked = I_ZBRVerifySignFile(context.get(), part.path().c_str()); checked != ZBR_OK)
        return fail(checked, "Проверка ЭЦП"_win), std::string();

    std::string header = "$";
    // The names are turned into the DOS code page, and each is followed by a bar: two signers give
    // "$A|B|\n".
    for (const WinText& signer : signersOf(context.get()))
        header += WIN2DOS(signer) + '|';
    return header + '\n';
}

bool TokenCoder::complain(int code, const WinText& step) const
{
    if (code != ZBR_WRONG_PASSWORD)
        return fail(code, step);
    tellWrongPassword();
    return false;
}

void TokenCoder::tellWrongPassword() const
{
    if (attendance_ == Attendance::Interactive)
        wxf::wxfWinShowMessage("Пароль не верен !"_win);
}

// The result is false whether or not a message was shown, so callers can report and return in one
// expression.
bool TokenCoder::fail(int code, const WinText& step) const
{
    if (attendance_ == Attendance::Interactive)
        wxf::wxfErrorMessage(libraryError(code, step));
    return false;
}

}  // namespace sealgamma
