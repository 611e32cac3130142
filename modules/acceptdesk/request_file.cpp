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

    // The reason must not pass for a further line, a signer or the start of the document.
    const std::string_view reserved = bytes.front() == kEncodedForm ? "\r\n" : "\r\n|[";
    std::ranges::replace_if(
        reason, [&](char character) { return reserved.find(character) != kNone; }, ' ');
    return bytes.insert(lineEnd, bytes.front() == kEncodedForm ? '\n' + reason : reason);
}

bool hasRefusal(std::string_view bytes, std::string_view typeName)
{
    const std::size_t lineEnd = bytes.find('\n');
    // In the encoded form the block need not follow the first line, so a second line tells nothing.
    if (!isRequest(bytes) || lineEnd == kNone || bytes.front() == kEncodedForm)
        return false;

    const std::string line = core::removeCRLF(bytes.substr(0, lineEnd));
    std::size_t kept = 0;
    if (bytes.front() == kListForm)
        kept = std::max<std::size_t>(line.rfind(kSeparator) + 1, sizeof kListForm);
    else if (const std::size_t name = line.find(typeName); name != kNone)
        kept = name + typeName.size();
    else
        return false;
    return kept < line.size();
}

std::optional<std::string> withoutRefusal(std::string bytes, std::string_view typeName)
{
    const std::size_t lineEnd = bytes.find('\n');
    if (!isRequest(bytes) || lineEnd == kNone)
        return std::nullopt;

    if (bytes.front() == kEncodedForm) {
        const std::size_t reasonEnd = bytes.find('\n', lineEnd + 1);
        return reasonEnd == kNone ? std::nullopt : std::optional(bytes.erase(lineEnd, reasonEnd - lineEnd));
    }

    const std::string_view line(bytes.data(), lineEnd);
    std::size_t kept = 0;
    if (bytes.front() == kListForm)
        kept = std::max<std::size_t>(line.rfind(kSeparator) + 1, sizeof kListForm);
    else if (const std::size_t name = line.find(typeName); name != kNone)
        kept = name + typeName.size();
    else
        return std::nullopt;
    return bytes.erase(kept, lineEnd - kept);
}

}  // namespace acceptdesk
