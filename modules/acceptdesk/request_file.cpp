#include "modules/acceptdesk/request_file.h"

#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/text/text.h"

#include <algorithm>

namespace acceptdesk {
namespace {

// The first byte names the form.
constexpr char kEncodedForm = '@';
constexpr char kNamedForm = '*';
constexpr char kListForm = '$';

constexpr char kSeparator = '|';
constexpr std::size_t kLongestHeader = 500;
constexpr std::size_t kLongestSigner = 255;
constexpr auto kNone = std::string_view::npos;
/// The line that begins a block of the encoded form, which in a request follows its first line.
constexpr std::string_view kEntryStart = "begin ";

/// The part of the first line that names signers. In the list form a reason for refusal may follow it.
std::string signersOf(std::string_view bytes)
{
    const std::size_t lineEnd = bytes.find('\n');
    if (lineEnd == kNone)
        return {};
    const std::string line = core::removeCRLF(bytes.substr(1, std::min(lineEnd - 1, kLongestHeader)));
    return bytes.front() == kListForm ? line.substr(0, line.rfind(kSeparator) + 1) : line;
}

/// The type's name is no signer, nor is it with a reason for refusal behind it.
std::string takeSigner(std::string& signers, std::string_view typeName)
{
    const std::string token = signers.substr(0, signers.find(kSeparator));
    signers.erase(0, token.size() + 1);
    return token.starts_with(typeName) ? std::string() : token.substr(0, kLongestSigner);
}

/// Where a reason for refusal begins in the first line of a named or listed form: behind the type's name or the last
/// signer. Nothing when the line names no type.
std::optional<std::size_t> reasonStart(std::string_view line, std::string_view typeName)
{
    if (line.front() == kListForm)
        return std::max<std::size_t>(line.rfind(kSeparator) + 1, sizeof kListForm);
    const std::size_t name = line.find(typeName);
    return name == kNone ? std::nullopt : std::optional(name + typeName.size());
}

std::optional<std::string> documentOf(std::string_view bytes, std::string_view typeName)
{
    if (bytes.front() == kEncodedForm) {
        core::MemoryDevice input{std::string(bytes)};
        return core::uu_decodeBytes(input, "source");
    }
    const std::size_t start = bytes.find('[' + std::string(typeName));
    return start == kNone ? std::nullopt : std::optional(std::string(bytes.substr(start)));
}

}  // namespace

bool isRequest(std::string_view bytes)
{
    return bytes.starts_with(kEncodedForm) || bytes.starts_with(kNamedForm) || bytes.starts_with(kListForm);
}

std::optional<Unwrapped> unwrap(std::string_view bytes, std::string_view typeName)
{
    auto document = isRequest(bytes) ? documentOf(bytes, typeName) : std::nullopt;
    if (!document)
        return std::nullopt;
    std::string signers = signersOf(bytes);
    return Unwrapped{takeSigner(signers, typeName), takeSigner(signers, typeName), std::move(*document)};
}

std::optional<std::string> withRefusal(std::string bytes, std::string reason)
{
    const std::size_t lineEnd = bytes.find('\n');
    if (!isRequest(bytes) || lineEnd == kNone)
        return std::nullopt;

    // The reason must not pass for a further line, a signer, the start of the document or that of the block.
    const bool encoded = bytes.front() == kEncodedForm;
    const std::string_view reserved = encoded ? "\r\n" : "\r\n|[";
    std::ranges::replace_if(
        reason, [&](char character) { return reserved.find(character) != kNone; }, ' ');
    if (encoded && reason.starts_with(kEntryStart))
        reason.insert(0, 1, ' ');
    return bytes.insert(lineEnd, encoded ? '\n' + reason : reason);
}

bool hasRefusal(std::string_view bytes, std::string_view typeName)
{
    const std::size_t lineEnd = bytes.find('\n');
    if (!isRequest(bytes) || lineEnd == kNone)
        return false;
    if (bytes.front() == kEncodedForm) {
        const std::string_view rest = bytes.substr(lineEnd + 1);
        return !rest.empty() && !rest.starts_with(kEntryStart);
    }
    const std::string line = core::removeCRLF(bytes.substr(0, lineEnd));
    const auto kept = reasonStart(line, typeName);
    return kept && *kept < line.size();
}

std::optional<std::string> asRefusal(std::string bytes, std::string_view typeName, std::string reason)
{
    if (hasRefusal(bytes, typeName))
        return bytes;
    return withRefusal(std::move(bytes), std::move(reason));
}

std::optional<std::string> withoutRefusal(std::string bytes, std::string_view typeName)
{
    const std::size_t lineEnd = bytes.find('\n');
    if (!isRequest(bytes) || lineEnd == kNone)
        return std::nullopt;

    if (bytes.front() == kEncodedForm) {
        // A text that carries no reason keeps its block whole.
        if (std::string_view(bytes).substr(lineEnd + 1).starts_with(kEntryStart))
            return bytes;
        const std::size_t reasonEnd = bytes.find('\n', lineEnd + 1);
        return reasonEnd == kNone ? std::nullopt : std::optional(bytes.erase(lineEnd, reasonEnd - lineEnd));
    }
    const auto kept = reasonStart(std::string_view(bytes.data(), lineEnd), typeName);
    return kept ? std::optional(bytes.erase(*kept, lineEnd - *kept)) : std::nullopt;
}

}  // namespace acceptdesk
